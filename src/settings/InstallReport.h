#pragma once
#include <QString>
#include <functional>

#include "platform/RegistryStore.h"

namespace undelvo {

// Where the one-time install report goes: both are chosen when the program is
// built. Without an endpoint the report is never sent and never recorded, so a
// build for a distribution contacts no one.
struct InstallReportTarget {
  QString endpoint;  // http://host/path, without a query
  QString partner;   // the distribution partner's identifier
};

// The target this build was configured with (empty unless the build set one).
InstallReportTarget BuiltInReportTarget();

// The report's address: endpoint?partner=P&build=5.0&compiler=C, the values
// inserted as they stand.
QString InstallReportAddress(const InstallReportTarget& target, const QString& compilerVersion);

// True when the system has a way to the internet: the network information
// backend where it knows, else a default route in the kernel's tables.
bool IsInternetConnected();

// True when `procNet`'s route tables (route, ipv6_route) hold a default route
// through an interface other than loopback.
bool HasDefaultRoute(const QString& procNet = QStringLiteral("/proc/net"));

// Sends the install report once: when "InstallStat" is false, an endpoint is
// set and `connected` answers true, one GET of the report's address (user
// agent "Mozilla/5.0 Indy", redirects followed, the answer discarded, every
// error ignored), then "InstallStat" becomes true whatever the GET gave.
// Offline, nothing is sent and nothing recorded: the next scan tries again.
void SendInstallReport(RegistryStore& store, const InstallReportTarget& target,
                       const std::function<bool()>& connected = IsInternetConnected);

}  // namespace undelvo
