#include "settings/InstallReport.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "settings/Registry.h"

#ifndef UNDELVO_REPORT_ENDPOINT
#define UNDELVO_REPORT_ENDPOINT ""
#endif
#ifndef UNDELVO_REPORT_PARTNER
#define UNDELVO_REPORT_PARTNER ""
#endif

namespace undelvo {

namespace {

// The scan waits for the report, so an endpoint that does not answer must
// not hold the window for the network stack's minutes.
constexpr int kReportTimeoutMs = 15000;

// A line of /proc/net/route: "Iface Destination Gateway ..." in hex, the
// destination 00000000 with mask 00000000 being a default route.
bool Ipv4TableHasDefault(const QByteArray& table) {
  const QList<QByteArray> lines = table.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> f = lines[i].simplified().split(' ');
    if (f.size() >= 8 && f[0] != "lo" && f[1] == "00000000" && f[7] == "00000000") return true;
  }
  return false;
}

// /proc/net/ipv6_route: destination (32 hex), its prefix length, ... the
// interface last; ::/0 is the default route.
bool Ipv6TableHasDefault(const QByteArray& table) {
  for (const QByteArray& line : table.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 10 && f[0] == QByteArray(32, '0') && f[1] == "00" && f[9] != "lo") return true;
  }
  return false;
}

QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
}

}  // namespace

InstallReportTarget BuiltInReportTarget() {
  return {QStringLiteral(UNDELVO_REPORT_ENDPOINT), QStringLiteral(UNDELVO_REPORT_PARTNER)};
}

QString InstallReportAddress(const InstallReportTarget& target, const QString& compilerVersion) {
  return target.endpoint + QLatin1String("?partner=") + target.partner + QLatin1String("&build=5.0&compiler=") +
         compilerVersion;
}

bool HasDefaultRoute(const QString& procNet) {
  return Ipv4TableHasDefault(ReadSmallFile(procNet + QLatin1String("/route"))) ||
         Ipv6TableHasDefault(ReadSmallFile(procNet + QLatin1String("/ipv6_route")));
}

bool IsInternetConnected() {
  if (QNetworkInformation::loadDefaultBackend()) {
    if (QNetworkInformation* info = QNetworkInformation::instance()) {
      switch (info->reachability()) {
        case QNetworkInformation::Reachability::Online: return true;
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site: return false;
        case QNetworkInformation::Reachability::Unknown: break;  // the backend has no answer
      }
    }
  }
  return HasDefaultRoute();
}

void SendInstallReport(RegistryStore& store, const InstallReportTarget& target,
                       const std::function<bool()>& connected) {
  const QString key = kSettingsKey;
  if (target.endpoint.isEmpty()) return;
  if (RegReadBool(store, RegRoot::CurrentUser, key, QStringLiteral("InstallStat"))) return;
  if (!connected || !connected()) return;
  const QString compiler = RegReadString(store, RegRoot::CurrentUser, key, QStringLiteral("CompilerVersion"));

  // Tolerant parsing keeps the values as they stand and percent-encodes only
  // what cannot travel in a request line (spaces, control characters).
  QNetworkRequest request(QUrl(InstallReportAddress(target, compiler), QUrl::TolerantMode));
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0 Indy"));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(kReportTimeoutMs);
  {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // The window repaints while it waits but takes no input: the scan has not
    // started yet and nothing may start beside it.
    if (!reply->isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    delete reply;  // the answer and any error are of no interest
  }
  RegWriteBool(store, RegRoot::CurrentUser, key, QStringLiteral("InstallStat"), true);
}

}  // namespace undelvo
