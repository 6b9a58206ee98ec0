#pragma once
#include <QString>
#include <functional>
#include <string>

#include "platform/DriveTable.h"

namespace undelvo {

// Opens a device for reading on this user's behalf (the desktop's disk
// service); a read-only descriptor, or -1 when refused or unavailable.
using DescriptorRequest = std::function<int(const std::string& path)>;
// Whether this process may open a path for reading itself.
using ReadableCheck = std::function<bool(const std::string& path)>;

// True when open(path, O_RDONLY) succeeds.
bool CanOpenForReading(const std::string& path);

enum class ReadAccess {
  Direct,   // the process opens the source itself (or there is nothing to ask for)
  Granted,  // a descriptor is held for it, asked for now or earlier
  Refused,  // the source may not be opened and no descriptor was handed over
};

// Makes sure the drive under `letter` can be read: when this process may not
// open its source, `ask` is asked for a descriptor, which every drive on the
// same source then reads through. An unknown letter or a missing source is
// Direct: the scan's own checks name those.
ReadAccess ObtainReadAccess(DriveTable& table, const QString& letter, const DescriptorRequest& ask,
                            const ReadableCheck& readable = CanOpenForReading);

// Hands the descriptors held in `before` to the drives of a rebuilt table on
// the same sources, so a device's access outlives a refresh of the list.
void KeepHeldDescriptors(const DriveTable& before, DriveTable& after);

}  // namespace undelvo
