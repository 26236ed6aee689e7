/*
 * Writes output files by way of temporaries, so that a target holds either its old content or the
 * complete new one. ReplaceFiles writes and flushes every content to a temporary beside its
 * target, then renames them over the targets one by one. The temporary's name carries the process
 * id, which RemoveStaleTemporaries later reads back to tell leftovers of ended processes from
 * files still in use. The path comparisons go by device and inode, so different spellings of one
 * place match. Failures come back as a false result, mostly with a text naming the path and the
 * system's reason.
 */
#include "platform/outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

namespace {

std::string Failure(std::string_view path, std::string_view what, int errnoValue) {
  return std::string(path) + ": " + std::string(what) + " (" + std::strerror(errnoValue) + ")";
}

// A name beside `path` that no other process of ours uses at the same time.
std::string TemporaryName(std::string_view path) {
  // The counter separates names within one process: for process 812, "out/a.txt" gives
  // "out/a.txt.tmp812-0", then "-1" at the next call. RemoveStaleTemporaries parses this form, so
  // the two must change together.
  static unsigned counter = 0;
  return std::string(path) + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken; a call
// interrupted by a signal is repeated.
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

// The folder part of a path: "." for a bare name.
std::string Folder(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  // "/a" gives "/", since cutting at slash 0 would leave an empty path; "out/a" gives "out".
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

bool Identity(const std::string& path, struct stat& info) {
  return stat(path.c_str(), &info) == 0;
}

// Inode numbers are unique only within one device, hence both fields.
bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes `content` to `temporary`, flushed to the disk; false with errno set on failure.
bool WriteFlushed(const std::string& temporary, std::string_view content) {
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, content.data(), content.size()) && fsync(fd) == 0;
  // Saved before close, which may overwrite errno. A failing close counts as the cause only when
  // writing and flushing had succeeded.
  int cause = errno;
  if (close(fd) != 0 && written) {
    written = false;
    cause = errno;
  }
  errno = cause;
  return written;
}

}  // namespace

bool CanCreateFile(std::string_view path, std::string& error) {
  struct stat info {};
  const std::string target(path);
  if (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = target + ": is a directory";
    return false;
  }
  // Probes with a new file in the same folder, which is what ReplaceFiles will need; an existing
  // target is neither opened nor changed.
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
  int cause = 0;
  return ReplaceFiles({OutputFile{std::string(path), std::string(content)}}, error, cause);
}

// A failure while the temporaries are being written leaves every target untouched, because no
// rename happens before all are complete. error and errnoValue are set only on failure.
bool ReplaceFiles(const std::vector<OutputFile>& files, std::string& error, int& errnoValue) {
  std::vector<std::string> temporaries;
  auto fail = [&](const std::string& path, int cause) {
    for (const std::string& temporary : temporaries) unlink(temporary.c_str());
    error = Failure(path, "could not be written", cause);
    errnoValue = cause;
    return false;
  };
  for (const OutputFile& file : files) {
    temporaries.push_back(TemporaryName(file.path));
    if (!WriteFlushed(temporaries.back(), file.content)) return fail(file.path, errno);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
      // Those renamed already stay; the rest are as they were.
      const int cause = errno;
      // Drops the names already renamed, so fail unlinks just the rest: with three files and a
      // failure at i = 1, temporaries 1 and 2 go.
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<long>(i));
      return fail(files[i].path, cause);
    }
  }
  return true;
}

bool SameFile(std::string_view a, std::string_view b) {
  if (a == b) return true;
  struct stat first {};
  struct stat second {};
  const bool firstExists = Identity(std::string(a), first);
  const bool secondExists = Identity(std::string(b), second);
  if (firstExists && secondExists) return SameIdentity(first, second);
  if (firstExists != secondExists) return false;
  // Neither exists yet: they are the same if the last names are equal and both folders exist and
  // are one, as with "out/a" and "./out/a".
  return BaseName(a) == BaseName(b) && Identity(Folder(a), first) && Identity(Folder(b), second) &&
         SameIdentity(first, second);
}

bool InDirectory(std::string_view path, std::string_view directory) {
  struct stat folder {};
  struct stat wanted {};
  return Identity(Folder(path), folder) && Identity(std::string(directory), wanted) &&
         SameIdentity(folder, wanted);
}

std::string BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void RemoveStaleTemporaries(std::string_view path) {
  const std::string prefix = BaseName(path) + ".tmp";
  const std::string folder = Folder(path);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    // PID-N: digits, a dash, digits, and nothing else.
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    auto digits = [](std::string_view text) {
      return !text.empty() && text.size() <= 10 &&
             text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1))) {
      continue;
    }
    const long pid = std::stol(std::string(rest.substr(0, dash)));
    if (pid == getpid()) continue;
    // Signal 0 only asks whether the process exists; EPERM means it does but belongs to another
    // user. Process id 0 is kept from kill, where it would mean our own process group.
    if (pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;  // runs
    stale.push_back(folder + "/" + std::string(name));
  }
  closedir(dir);
  // Deleting waits until the folder has been read, so the listing does not change underway. lstat
  // does not follow links, so a symbolic link of such a name stays.
  for (const std::string& file : stale) {
    struct stat info {};
    if (lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(file.c_str());
  }
}

bool EnsureDirectory(std::string_view path, std::string& error) {
  const std::string name(path);
  struct stat info {};
  if (stat(name.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    error = name + ": exists and is not a directory";
    return false;
  }
  // Makes the last level only; a missing parent folder is a failure.
  if (mkdir(name.c_str(), 0777) != 0) {
    error = Failure(path, "cannot be made", errno);
    return false;
  }
  return true;
}

void RemoveEmptyDirectory(std::string_view path) {
  // rmdir refuses a folder that still has entries, so its content stays; the result is ignored.
  rmdir(std::string(path).c_str());
}

}  // namespace platform
