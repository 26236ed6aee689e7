// Files: text files with the reading rules of the parameter files, record files written
// through at once, whole files and the directory search.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/format.h"
#include "platform/runtime_error.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// In the browser the game directory is held in memory, and the page keeps it in the browser's
// storage (platform/web/korandel.js). A directory's flush waits until the page has written what
// changed: 0 when it is kept, 1 when the storage is full, 2 when the browser refused it.
// clang-format off
EM_JS(int, korandel_web_flush, (), {
  return Asyncify.handleSleep(function(wakeUp) { Module.korandel.flush(wakeUp); });
});
// clang-format on
#endif

namespace platform {

int lastFileError = 0;
FileFaults fileFaults;

namespace {

constexpr char kEndOfFileMark = '\x1a';  // Ctrl+Z ends a DOS text file

std::string PathString(std::string_view path) {
  return std::string(path);
}

[[noreturn]] void RaiseIo(int errnoValue, bool writing, std::string_view path) {
  lastFileError = errnoValue;
  RaiseRuntimeError(IoErrorCode(errnoValue, writing), path);
}

// ---- Fault injection ----

enum class Fault { kNone, kFail, kCrash };

Fault CountStep() {
  const long step = ++fileFaults.steps;
  if (step == fileFaults.crashAtStep) return Fault::kCrash;
  if (step == fileFaults.failAtStep) return Fault::kFail;
  return Fault::kNone;
}

int InjectedError() {
  return fileFaults.failError != 0 ? fileFaults.failError : ENOSPC;
}

// The process ends here and now: no destructor, no buffer flushed, as after a kill -9.
[[noreturn]] void Crash() {
  _exit(137);
}

// A flush or rename step that the fault injection stops: the process ends, or the step fails
// with the injected error.
void StopAtFault(Fault fault, std::string_view path) {
  if (fault == Fault::kCrash) Crash();
  if (fault == Fault::kFail) RaiseIo(InjectedError(), true, path);
}

// Writes all bytes to a descriptor; false with `error` set when the write fails. A write step
// that the fault injection stops writes half of the bytes first.
bool WriteAll(int fd, const uint8_t* bytes, size_t size, int& error) {
  const Fault fault = CountStep();
  if (fault != Fault::kNone) {
    if (::write(fd, bytes, size / 2) < 0) {
      // The half write is only there to tear the file; its own result does not matter.
    }
    if (fault == Fault::kCrash) Crash();
    error = InjectedError();
    return false;
  }
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtEnd(const TextFile& file) {
  return file.position >= file.content.size() || file.content[file.position] == kEndOfFileMark;
}

bool AtLineEnd(const TextFile& file) {
  if (AtEnd(file)) return true;
  const char c = file.content[file.position];
  return c == '\n' || c == '\r';
}

// Moves over one line end (LF, CR LF or a lone CR).
void PassLineEnd(TextFile& file) {
  if (AtEnd(file)) return;
  if (file.content[file.position] == '\r') {
    ++file.position;
    if (!AtEnd(file) && file.content[file.position] == '\n') ++file.position;
  } else if (file.content[file.position] == '\n') {
    ++file.position;
  }
}

void RequireOpen(const TextFile& file) {
  if (!file.open) RaiseRuntimeError(kFileNotOpen, file.name.empty() ? "text file" : file.name);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Skips blanks, tabs and line ends, then takes the characters up to the next blank, tab or
// line end: the text of one number.
std::string_view NextNumberText(TextFile& file) {
  while (!AtEnd(file)) {
    const char c = file.content[file.position];
    if (IsBlank(c) || c == '\n' || c == '\r') {
      ++file.position;
    } else {
      break;
    }
  }
  const size_t start = file.position;
  while (!AtLineEnd(file) && !IsBlank(file.content[file.position])) ++file.position;
  return std::string_view(file.content).substr(start, file.position - start);
}

size_t Digits(std::string_view text, size_t i) {
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Optional sign, digits, an optional fraction ('.' and digits) and an optional exponent
// ('E' or 'e', optional sign, digits).
bool IsRealSyntax(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t j = Digits(text, i);
  if (j == i) return false;
  i = j;
  if (i < text.size() && text[i] == '.') {
    j = Digits(text, i + 1);
    if (j == i + 1) return false;
    i = j;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    j = Digits(text, i);
    if (j == i) return false;
    i = j;
  }
  return i == text.size();
}

bool IsIntegerSyntax(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t j = Digits(text, i);
  return j > i && j == text.size();
}

std::FILE* OpenOrRaise(std::string_view path, const char* mode, bool writing) {
  const std::string name = PathString(path);
  std::FILE* handle = std::fopen(name.c_str(), mode);
  if (handle == nullptr) RaiseIo(errno, writing, path);
  return handle;
}

// Reads what is left of the file onto the end of out: a regular file in one read of its
// length straight into out, then whatever a growing file or a pipe still has.
template <typename Bytes>
void ReadRest(std::FILE* handle, Bytes& out) {
  struct stat info {};
  if (fstat(fileno(handle), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(info.st_size));
    const size_t got = std::fread(out.data() + start, 1, static_cast<size_t>(info.st_size), handle);
    out.resize(start + got);
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, handle)) > 0) {
    out.insert(out.end(), buffer, buffer + n);
  }
}

// A record file has no stream buffer: every record goes to the file in one write, and a write
// that failed leaves nothing behind in a buffer that a later flush or close could add.
std::FILE* OpenRecordHandle(std::string_view path, const char* mode, bool writing) {
  std::FILE* handle = OpenOrRaise(path, mode, writing);
  std::setvbuf(handle, nullptr, _IONBF, 0);
  return handle;
}

void RequireOpen(const RecordFile& file) {
  if (file.handle == nullptr) {
    RaiseRuntimeError(kFileNotOpen, file.name.empty() ? "record file" : file.name);
  }
}

long FileSize(RecordFile& file) {
  RequireOpen(file);
  struct stat info {};
  if (fstat(fileno(file.handle), &info) != 0) RaiseIo(errno, false, file.name);
  return static_cast<long>(info.st_size);
}

char Fold(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// '*' any run of characters, '?' any one character, everything else itself ignoring case.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// ---- Text files ----

void OpenTextRead(TextFile& file, std::string_view path) {
  file = TextFile{};
  file.name = PathString(path);
  std::FILE* handle = OpenOrRaise(path, "rb", false);
  std::string content;
  ReadRest(handle, content);
  const bool failed = std::ferror(handle) != 0;
  const int error = errno;
  std::fclose(handle);
  if (failed) RaiseIo(error, false, path);
  file.content = std::move(content);
  file.open = true;
}

void CloseText(TextFile& file) {
  file.open = false;
  file.content.clear();
  file.position = 0;
}

bool TextEof(const TextFile& file) {
  RequireOpen(file);
  return AtEnd(file);
}

bool TextEoln(const TextFile& file) {
  RequireOpen(file);
  return AtLineEnd(file);
}

std::string ReadLabel(TextFile& file, int width) {
  const size_t start = file.position;
  SkipLabel(file, width);
  return file.content.substr(start, file.position - start);
}

void SkipLabel(TextFile& file, int width) {
  RequireOpen(file);
  if (width <= 0 || file.position >= file.content.size()) return;
  const char* from = file.content.data() + file.position;
  const char* limit =
      from + std::min<size_t>(static_cast<size_t>(width), file.content.size() - file.position);
  file.position += static_cast<size_t>(
      std::find_if(from, limit,
                   [](char c) { return c == '\n' || c == '\r' || c == kEndOfFileMark; }) -
      from);
}

double ReadReal(TextFile& file) {
  RequireOpen(file);
  const std::string text(NextNumberText(file));
  if (!IsRealSyntax(text)) RaiseRuntimeError(kInvalidNumericFormat, file.name);
  double value = 0;
  if (!ConvertReal(text, value)) RaiseRuntimeError(kInvalidNumericFormat, file.name);
  return value;
}

long ReadInteger(TextFile& file) {
  RequireOpen(file);
  const std::string text(NextNumberText(file));
  if (!IsIntegerSyntax(text)) RaiseRuntimeError(kInvalidNumericFormat, file.name);
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE) RaiseRuntimeError(kInvalidNumericFormat, file.name);
  return value;
}

int16_t ReadInteger16(TextFile& file) {
  const long value = ReadInteger(file);
  if (value < INT16_MIN || value > INT16_MAX) RaiseRuntimeError(kInvalidNumericFormat, file.name);
  return static_cast<int16_t>(value);
}

void SkipLine(TextFile& file) {
  RequireOpen(file);
  while (!AtLineEnd(file)) ++file.position;
  PassLineEnd(file);
}

std::string ReadLine(TextFile& file) {
  RequireOpen(file);
  const size_t start = file.position;
  while (!AtLineEnd(file)) ++file.position;
  std::string line = file.content.substr(start, file.position - start);
  PassLineEnd(file);
  return line;
}

void WriteTextFile(std::string_view path, std::string_view content) {
  std::FILE* handle = OpenOrRaise(path, "wb", true);
  const bool written =
      content.empty() || std::fwrite(content.data(), 1, content.size(), handle) == content.size();
  const int error = errno;
  if (std::fclose(handle) != 0 || !written) RaiseIo(written ? errno : error, true, path);
}

// ---- Record files ----

void CreateRecordFile(RecordFile& file, std::string_view path, int recordSize) {
  CloseRecordFile(file);
  if (recordSize <= 0) RaiseRangeError("record size");
  file.name = PathString(path);
  file.handle = OpenRecordHandle(path, "w+b", true);
  file.recordSize = recordSize;
  file.readLast = false;
}

void OpenRecordFile(RecordFile& file, std::string_view path, int recordSize) {
  CloseRecordFile(file);
  if (recordSize <= 0) RaiseRangeError("record size");
  file.name = PathString(path);
  file.handle = OpenRecordHandle(path, "r+b", false);
  file.recordSize = recordSize;
  file.readLast = false;
}

void CloseRecordFile(RecordFile& file) {
  if (file.handle != nullptr) std::fclose(file.handle);
  file.handle = nullptr;
}

bool RecordFileIsOpen(const RecordFile& file) {
  return file.handle != nullptr;
}

long RecordCount(RecordFile& file) {
  return FileSize(file) / file.recordSize;
}

bool RecordEof(RecordFile& file) {
  RequireOpen(file);
  const long position = std::ftell(file.handle);
  if (position < 0) RaiseIo(errno, false, file.name);
  return position / file.recordSize >= RecordCount(file);
}

void SeekRecord(RecordFile& file, long index) {
  RequireOpen(file);
  if (index < 0) RaiseRangeError(file.name);
  if (std::fseek(file.handle, index * file.recordSize, SEEK_SET) != 0) {
    RaiseIo(errno, false, file.name);
  }
}

void ReadRecord(RecordFile& file, uint8_t* record) {
  RequireOpen(file);
  const size_t size = static_cast<size_t>(file.recordSize);
  file.readLast = true;
  if (std::fread(record, 1, size, file.handle) != size) {
    RaiseRuntimeError(kDiskReadError, file.name);
  }
}

void WriteRecord(RecordFile& file, const uint8_t* record) {
  RequireOpen(file);
  const size_t size = static_cast<size_t>(file.recordSize);
  // After a read, a stream needs a positioning call before it writes (the stream has no
  // buffer, so a read after a write needs none).
  if (file.readLast && std::fseek(file.handle, 0, SEEK_CUR) != 0) RaiseIo(errno, true, file.name);
  file.readLast = false;
  const Fault fault = CountStep();
  size_t written = 0;
  int error = 0;
  if (fault != Fault::kNone) {
    written = std::fwrite(record, 1, size / 2, file.handle);
    if (fault == Fault::kCrash) Crash();
    error = InjectedError();
  } else {
    written = std::fwrite(record, 1, size, file.handle);
    if (written != size) error = errno;
  }
  if (written != size || error != 0) {
    // Back to the last whole record: the file never keeps a torn one.
    const int fd = fileno(file.handle);
    const off_t now = ::lseek(fd, 0, SEEK_CUR);
    if (now >= 0) {
      const off_t start = now - static_cast<off_t>(written);
      if (ftruncate(fd, start) != 0) {
        // Nothing more can be done here; the write's own error is the one reported.
      }
      std::clearerr(file.handle);
      std::fseek(file.handle, static_cast<long>(start), SEEK_SET);
    }
    RaiseIo(error != 0 ? error : EIO, true, file.name);
  }
}

void RenameRecordFile(RecordFile& file, std::string_view to) {
  RequireOpen(file);
  RenameFile(file.name, to);
  file.name = PathString(to);
}

// ---- Whole files and directories ----

bool FileExists(std::string_view path) {
  struct stat info {};
  return stat(PathString(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(std::string_view path) {
  struct stat info {};
  return stat(PathString(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(std::string_view path) {
  struct stat info {};
  return stat(PathString(path).c_str(), &info) == 0;
}

void RequireFile(std::string_view path) {
  struct stat info {};
  if (stat(PathString(path).c_str(), &info) != 0) RaiseIo(errno, false, path);
  if (!S_ISREG(info.st_mode)) RaiseRuntimeError(kFileAccessDenied, path);
}

std::vector<uint8_t> ReadBinaryFile(std::string_view path) {
  std::FILE* handle = OpenOrRaise(path, "rb", false);
  std::vector<uint8_t> bytes;
  ReadRest(handle, bytes);
  const bool failed = std::ferror(handle) != 0;
  const int error = errno;
  std::fclose(handle);
  if (failed) RaiseIo(error, false, path);
  return bytes;
}

void WriteBinaryFile(std::string_view path, const std::vector<uint8_t>& bytes) {
  WriteTextFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void CopyFile(std::string_view from, std::string_view to) {
  WriteBinaryFile(to, ReadBinaryFile(from));
}

void MakeDirectory(std::string_view path) {
  const std::string name = PathString(path);
  if (mkdir(name.c_str(), 0777) == 0) return;
  const int error = errno;
  struct stat info {};
  if (error == EEXIST && stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  RaiseIo(error, true, path);
}

void RemoveFile(std::string_view path) {
  const std::string name = PathString(path);
  if (std::remove(name.c_str()) != 0 && errno != ENOENT) RaiseIo(errno, true, path);
}

std::vector<std::string> FindFiles(std::string_view directory, std::string_view pattern) {
  std::vector<std::string> names;
  const std::string folder = directory.empty() ? std::string(".") : PathString(directory);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (stat(JoinPath(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // As in DOS, a name without an extension matches "NAME.*" and "*.*".
    const bool matches = WildcardMatch(pattern, name) || (name.find('.') == std::string::npos &&
                                                          WildcardMatch(pattern, name + "."));
    if (matches) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

long FileLength(std::string_view path) {
  struct stat info {};
  if (stat(PathString(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long>(info.st_size);
}

// ---- Files that must survive a failure or a crash ----

void WriteFileFlushed(std::string_view path, const uint8_t* bytes, size_t size) {
  const std::string name = PathString(path);
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) RaiseIo(errno, true, path);
  int error = 0;
  bool done = WriteAll(fd, bytes, size, error);
  if (done) {
    const Fault fault = CountStep();
    if (fault == Fault::kCrash) Crash();
    if (fault == Fault::kFail) {
      error = InjectedError();
      done = false;
    } else if (::fsync(fd) != 0) {
      error = errno;
      done = false;
    }
  }
  if (::close(fd) != 0 && done) {
    error = errno;
    done = false;
  }
  if (!done) RaiseIo(error, true, path);
}

void FlushDirectory(std::string_view path) {
  const std::string name = path.empty() ? std::string(".") : PathString(path);
  StopAtFault(CountStep(), path);
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) RaiseIo(errno, true, path);
  const bool flushed = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  // Some file systems cannot flush a directory; their renames last without it.
  if (!flushed && error != EINVAL && error != ENOTSUP) RaiseIo(error, true, path);
#if defined(__EMSCRIPTEN__)
  const int kept = korandel_web_flush();
  if (kept == 1) RaiseIo(ENOSPC, true, path);
  if (kept != 0) RaiseIo(EIO, true, path);
#endif
}

void RenameFile(std::string_view from, std::string_view to) {
  StopAtFault(CountStep(), to);
  if (std::rename(PathString(from).c_str(), PathString(to).c_str()) != 0) {
    RaiseIo(errno, true, to);
  }
}

void ResetFileFaults() {
  fileFaults = FileFaults{};
  lastFileError = 0;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path(directory);
  if (path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

}  // namespace platform
