/*
 * Decides how a drive's source is read, and shares a descriptor that was handed over for a source
 * this process may not open. ObtainReadAccess asks for a descriptor only when the process cannot
 * open the path itself. It then stores that one descriptor in every entry on the same path, so
 * they share one open descriptor. KeepHeldDescriptors carries those descriptors over to a rebuilt
 * table.
 */
#include "platform/DeviceAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace undelvo {

bool SourceAvailable(const DriveSource& source) {
  struct stat st {};
  return source.descriptor != nullptr || ::stat(source.path.c_str(), &st) == 0;
}

bool CanOpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Checked in order: an unknown letter or missing source, then an already held descriptor, then the
// process's own access (a null `readable` counts as readable), and only then `ask`. A null `ask`
// or a negative descriptor gives Refused.
ReadAccess ObtainReadAccess(DriveTable& table, const QString& letter, const DescriptorRequest& ask,
                            const ReadableCheck& readable) {
  const DriveEntry* drive = table.Find(letter);
  if (drive == nullptr || !SourceAvailable(drive->source)) return ReadAccess::Direct;
  if (drive->source.descriptor) return ReadAccess::Granted;
  const std::string path = drive->source.path;
  if (!readable || readable(path)) return ReadAccess::Direct;
  const int fd = ask ? ask(path) : -1;
  if (fd < 0) return ReadAccess::Refused;
  const auto held = std::make_shared<const HeldDescriptor>(fd);
  for (DriveEntry& d : table.drives)
    if (d.source.path == path) d.source.descriptor = held;
  return ReadAccess::Granted;
}

// A held descriptor is kept only when one byte at offset 0 still reads. Entries in `after` whose
// path matched none of those keep what they had.
void KeepHeldDescriptors(const DriveTable& before, DriveTable& after) {
  std::map<std::string, std::shared_ptr<const HeldDescriptor>> held;
  // A descriptor of a device that was unplugged reads nothing any more; a
  // new device under the same name is asked for anew.
  char byte = 0;
  for (const DriveEntry& d : before.drives)
    if (d.source.descriptor && ::pread(d.source.descriptor->Fd(), &byte, 1, 0) == 1)
      held[d.source.path] = d.source.descriptor;
  for (DriveEntry& d : after.drives)
    if (const auto it = held.find(d.source.path); it != held.end()) d.source.descriptor = it->second;
}

}  // namespace undelvo
