/*
 * Gives fuzz targets a scratch folder for the process, a way to write input bytes there as a disk
 * image, removal of files and folders, a drive entry over such an image, and an abort for a broken
 * property. ScratchDir makes the folder on its first call and registers its removal at exit.
 * ScratchPath and WriteImage put files inside it, and ImageDrive turns one of those files into the
 * drive the engine reads.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace undelvo::fuzz {

const std::string& ScratchDir() {
  // Built once, on the first call. An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces
  // the XXXXXX in place, so `pattern` becomes the real folder path.
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/undelvo-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return pattern;
  }();
  // The handler may call ScratchDir again: both statics are built by then, and a handler
  // registered after `dir` runs before `dir` is destroyed.
  [[maybe_unused]] static const bool removedAtExit = [] {
    // libFuzzer ends a run with exit(); after a crash the folder stays.
    std::atexit([] { RemoveTree(ScratchDir()); });
    return true;
  }();
  return dir;
}

std::string ScratchPath(const char* name) { return ScratchDir() + "/" + name; }

// Loops because write may take fewer bytes than asked. A zero or failed write stops the loop. With
// size 512 and padTo 4096, ftruncate grows the file to 4096 bytes with 3584 zero bytes; a padTo at
// or below size leaves the length alone. False when any write, the truncate or the close fails.
bool WriteImage(const std::string& path, const uint8_t* data, size_t size, uint64_t padTo) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  if (ok && padTo > size) ok = ::ftruncate(fd, off_t(padTo)) == 0;
  return ::close(fd) == 0 && ok;
}

void RemoveTree(const std::string& path) {
  const QString p = QString::fromStdString(path);
  if (QFileInfo(p).isDir()) QDir(p).removeRecursively();
  else QFile::remove(p);
}

// The entry always has letter C: and volume id "fuzz". No descriptor is held, so reads go to
// `path` itself.
DriveEntry ImageDrive(const std::string& path, uint64_t offset, uint64_t size, const QString& fsName) {
  DriveEntry d;
  d.letter = QStringLiteral("C:");
  d.fsName = fsName;
  d.source = DriveSource{path, offset, size, nullptr};
  d.sourceLabel = QString::fromStdString(path);
  d.volumeId = QStringLiteral("fuzz");
  return d;
}

// Aborts rather than returning, so the run ends as a crash.
void Fail(const char* what) {
  std::fprintf(stderr, "==fuzz== property broken: %s\n", what);
  std::abort();
}

}  // namespace undelvo::fuzz
