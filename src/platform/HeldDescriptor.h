#pragma once
#include <unistd.h>

namespace undelvo {

// An open, read-only file descriptor that another party handed over (the
// desktop's disk service opens a device the user may not open), closed when
// the last drive entry holding it goes.
class HeldDescriptor {
 public:
  explicit HeldDescriptor(int fd) : fd_(fd) {}
  ~HeldDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldDescriptor(const HeldDescriptor&) = delete;
  HeldDescriptor& operator=(const HeldDescriptor&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace undelvo
