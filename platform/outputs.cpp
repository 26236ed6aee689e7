#include "platform/outputs.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime_error.h"

namespace platform {

namespace {

int parentPipe = -1;  // in a child: the write end of its pipe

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

int CoreCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n < 1 ? 1 : n;
}

bool StartChild(Child& child) {
  int ends[2];
  if (pipe(ends) != 0) RaiseRuntimeError(kHeapOverflow, "StartChild: pipe");
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(ends[0]);
    close(ends[1]);
    RaiseRuntimeError(kHeapOverflow, "StartChild: fork");
  }
  if (pid == 0) {
    // A child speaks through its pipe only: what it would print (a fault's report included)
    // goes nowhere.
    close(ends[0]);
    parentPipe = ends[1];
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
      dup2(nowhere, 1);
      dup2(nowhere, 2);
      close(nowhere);
    }
    return true;
  }
  close(ends[1]);
  child.pid = pid;
  child.readEnd = ends[0];
  return false;
}

void SendToParent(const void* data, size_t size) {
  if (parentPipe < 0 || !WriteAll(parentPipe, static_cast<const char*>(data), size)) EndChild(101);
}

void EndChild(int code) {
  if (parentPipe >= 0) close(parentPipe);
  _exit(code);
}

std::vector<uint8_t> FinishChild(Child& child, int& exitCode) {
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  while (true) {
    const ssize_t n = read(child.readEnd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(child.readEnd);
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  child = Child{};
  return bytes;
}

std::vector<std::vector<uint8_t>> FinishChildren(std::vector<Child>& children,
                                                 std::vector<int>& exitCodes) {
  std::vector<std::vector<uint8_t>> results(children.size());
  std::vector<bool> open(children.size(), true);
  size_t left = children.size();
  uint8_t buffer[65536];
  while (left > 0) {
    std::vector<pollfd> watched;
    std::vector<size_t> which;
    for (size_t i = 0; i < children.size(); ++i) {
      if (!open[i]) continue;
      watched.push_back({children[i].readEnd, POLLIN, 0});
      which.push_back(i);
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t w = 0; w < watched.size(); ++w) {
      if (watched[w].revents == 0) continue;
      const size_t i = which[w];
      const ssize_t n = read(children[i].readEnd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        results[i].insert(results[i].end(), buffer, buffer + n);
      } else {
        open[i] = false;
        --left;
      }
    }
  }
  exitCodes.assign(children.size(), 0);
  for (size_t i = 0; i < children.size(); ++i) {
    // Every pipe has ended: FinishChild only closes it and waits for the child.
    std::vector<uint8_t> rest = FinishChild(children[i], exitCodes[i]);
    results[i].insert(results[i].end(), rest.begin(), rest.end());
  }
  return results;
}

}  // namespace platform
