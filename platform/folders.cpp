#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/runtime_error.h"

#ifndef KORANDEL_SHIPPED_FROM_PROGRAM
#define KORANDEL_SHIPPED_FROM_PROGRAM "../share/korandel"
#endif

namespace platform {

Folders folders;

namespace {

// The files only a game folder holds: the player edits neither.
constexpr const char* kGameFolderMarks[] = {"HEADFIL1.TXT", "histhis.bin"};
// The shipped files a player may replace with a copy of their own in the config folder.
constexpr const char* kPlayerFiles[] = {"destin.txt", "parmfile.txt"};

std::string CurrentFolder() {
  std::string buffer(4096, '\0');
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return "";
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// The folder of the running program, from the link the kernel keeps; empty when unknown.
std::string ProgramFolder() {
  std::string buffer(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "";
  buffer.resize(static_cast<size_t>(n));
  const size_t slash = buffer.rfind('/');
  return slash == std::string::npos ? "" : buffer.substr(0, slash);
}

// An XDG base folder: the variable when it holds an absolute path (the rule of the base
// directories), else the default under $HOME; empty when neither is absolute.
std::string BaseFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return JoinPath(home, fallback);
  return "";
}

// The folder and every folder above it that is missing; a file where one of them should be is
// run-time error 3, as for any path that runs through a file.
void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!DirectoryExists(part)) {
      if (PathExists(part)) RaiseRuntimeError(kPathNotFound, part);
      MakeDirectory(part);
    }
    if (slash == std::string::npos) break;
  }
}

}  // namespace

void FindFolders() {
  folders = Folders{};
  for (const char* mark : kGameFolderMarks) {
    if (PathExists(mark)) return;
  }
  const std::string program = ProgramFolder();
  if (program.empty()) return;
  const std::string beside = JoinPath(program, KORANDEL_SHIPPED_FROM_PROGRAM);
  char* resolved = realpath(beside.c_str(), nullptr);
  if (resolved == nullptr) return;
  const std::string shipped = resolved;
  std::free(resolved);
  if (!FileExists(JoinPath(shipped, kGameFolderMarks[0]))) return;
  const std::string start = CurrentFolder();
  if (start.empty()) return;
  folders.installed = true;
  folders.startFolder = start;
  folders.shippedFolder = shipped;
  const std::string config = BaseFolder("XDG_CONFIG_HOME", ".config");
  const std::string data = BaseFolder("XDG_DATA_HOME", ".local/share");
  if (!config.empty()) folders.configFolder = JoinPath(config, "korandel");
  if (!data.empty()) folders.workFolder = JoinPath(data, "korandel");
}

void EnterWorkFolder() {
  if (!folders.installed) return;
  // Without a home folder there is no place for the player's files.
  if (folders.workFolder.empty()) RaiseRuntimeError(kPathNotFound, "$HOME (not set)");
  MakeFolders(folders.workFolder);
  if (!folders.configFolder.empty()) MakeFolders(folders.configFolder);
  if (chdir(folders.workFolder.c_str()) != 0) {
    RaiseRuntimeError(IoErrorCode(errno, false), folders.workFolder);
  }
}

std::string FromStartFolder(std::string_view path) {
  if (!folders.installed || path.empty() || path[0] == '/') return std::string(path);
  return JoinPath(folders.startFolder, path);
}

std::string ShippedFile(std::string_view name) {
  if (!folders.installed) return std::string(name);
  for (const char* own : kPlayerFiles) {
    if (name == own && !folders.configFolder.empty() &&
        FileExists(JoinPath(folders.configFolder, name))) {
      return JoinPath(folders.configFolder, name);
    }
  }
  return JoinPath(folders.shippedFolder, name);
}

void ResetFolders() {
  folders = Folders{};
}

}  // namespace platform
