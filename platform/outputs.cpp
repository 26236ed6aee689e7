#include "platform/outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::string Failure(std::string_view path, std::string_view what, int errnoValue) {
  return std::string(path) + ": " + std::string(what) + " (" + std::strerror(errnoValue) + ")";
}

// A name beside `path` that no other process of ours uses at the same time.
std::string TemporaryName(std::string_view path) {
  static unsigned counter = 0;
  return std::string(path) + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool CanCreateFile(std::string_view path, std::string& error) {
  struct stat info {};
  const std::string target(path);
  if (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = target + ": is a directory";
    return false;
  }
  const std::string probe = TemporaryName(path);
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    error = Failure(path, "cannot be written", errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool ReplaceFile(std::string_view path, std::string_view content, std::string& error) {
  const std::string target(path);
  const std::string temporary = TemporaryName(path);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    error = Failure(path, "cannot be written", errno);
    return false;
  }
  bool written = WriteAll(fd, content.data(), content.size()) && fsync(fd) == 0;
  int cause = errno;
  if (close(fd) != 0 && written) {
    written = false;
    cause = errno;
  }
  if (written && rename(temporary.c_str(), target.c_str()) != 0) {
    written = false;
    cause = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    error = Failure(path, "could not be written", cause);
  }
  return written;
}

bool EnsureDirectory(std::string_view path, std::string& error) {
  const std::string name(path);
  struct stat info {};
  if (stat(name.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    error = name + ": exists and is not a directory";
    return false;
  }
  if (mkdir(name.c_str(), 0777) != 0) {
    error = Failure(path, "cannot be made", errno);
    return false;
  }
  return true;
}

}  // namespace platform
