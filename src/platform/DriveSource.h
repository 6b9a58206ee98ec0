#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/HeldDescriptor.h"

namespace undelvo {

// Where a drive's bytes live: a block device or an image file, and the byte
// range of the volume inside it. Everything reads through this, read-only.
struct DriveSource {
  std::string path;     // /dev/sdb1 or /path/to/disk.img
  uint64_t offset = 0;  // byte offset of the volume within path
  uint64_t size = 0;    // bytes of the volume; reads beyond it fail
  // Set when this process may not open `path` and was handed a read-only
  // descriptor of it instead: reads then go through it.
  std::shared_ptr<const HeldDescriptor> descriptor;
};

// True when the source can be read: a descriptor is held, or the path exists.
bool SourceAvailable(const DriveSource& source);

}  // namespace undelvo
