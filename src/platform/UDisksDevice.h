#pragma once
#include <QDBusConnection>
#include <string>

#include "platform/DeviceAccess.h"

namespace undelvo {

// Asks udisks2 on `bus` for a read-only descriptor of the block device at
// `path` (its Manager resolves the path to the device's object, whose
// OpenDevice with mode "r" asks polkit for the user's right). The caller owns
// the descriptor; -1 when the service is missing, refuses or does not know
// the device. The window repaints while polkit waits for the user, but takes
// no input.
int OpenDeviceThroughUDisks(const QDBusConnection& bus, const std::string& path);

// The request the window makes when a scan starts on a device it may not
// open: udisks2 on `bus`, or on the system bus, connected at the first request.
DescriptorRequest UDisksDescriptorRequest(const QDBusConnection& bus);
DescriptorRequest UDisksDescriptorRequest();

}  // namespace undelvo
