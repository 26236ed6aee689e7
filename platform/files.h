// Files: text files read with the label / number / skip rules of the parameter files, files of
// fixed-size records, whole-file access, and a directory search by pattern. Every failure is a
// numbered run-time error (2 file not found, 106 invalid number, 100/101 read/write errors, ...).
// Paths are relative to the current directory unless absolute.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Text files, read whole at open ----
struct TextFile {
  std::string name;
  std::string content;
  size_t position = 0;
  bool open = false;
};

void OpenTextRead(TextFile& file, std::string_view path);  // 2 when missing
void CloseText(TextFile& file);
bool TextEof(const TextFile& file);
bool TextEoln(const TextFile& file);  // at a line end or at the end of the file
// Label read of width w: the next characters of the current line, up to w, stopping earlier
// only at the end of the line.
std::string ReadLabel(TextFile& file, int width);
void SkipLabel(TextFile& file, int width);  // ReadLabel for a label nobody keeps
// Number read: skips blanks, tabs and line ends, then one decimal number up to the next blank,
// tab or line end. 106 when it cannot be converted (or the file has ended).
// A number beyond the range of a double (1e400) is 106 as well.
double ReadReal(TextFile& file);
long ReadInteger(TextFile& file);
// An integer of a 16-bit field: 106 as well when it is outside -32768..32767, a number too
// large for its integer (a range check of what the number means comes after).
int16_t ReadInteger16(TextFile& file);
// Skip: discards the rest of the current line and moves to the start of the next one.
void SkipLine(TextFile& file);
// The rest of the current line (without its end), then moves to the next line.
std::string ReadLine(TextFile& file);

// Writes a text file whole (created or truncated). Run-time error on failure.
void WriteTextFile(std::string_view path, std::string_view content);

// ---- Files of fixed-size records ----
struct RecordFile {
  std::string name;
  std::FILE* handle = nullptr;
  int recordSize = 0;
  bool readLast = false;  // a read was the last transfer: a write must position first
};

void CreateRecordFile(RecordFile& file, std::string_view path, int recordSize);  // truncates
void OpenRecordFile(RecordFile& file, std::string_view path, int recordSize);    // read+write
void CloseRecordFile(RecordFile& file);
bool RecordFileIsOpen(const RecordFile& file);
long RecordCount(RecordFile& file);  // whole records in the file
bool RecordEof(RecordFile& file);    // positioned at or after the last whole record
void SeekRecord(RecordFile& file, long index);
void ReadRecord(RecordFile& file, uint8_t* record);  // 100 at a short read
// Written through at once. A write that fails (a full disk) cuts the file back to where the
// record began, so the file keeps only whole records, and then raises the error.
void WriteRecord(RecordFile& file, const uint8_t* record);
// The file is renamed (replacing `to`) and keeps its channel open under the new name.
void RenameRecordFile(RecordFile& file, std::string_view to);

// ---- Whole files and directories ----
bool FileExists(std::string_view path);  // a regular file
bool DirectoryExists(std::string_view path);
bool PathExists(std::string_view path);  // anything at all: a file, a folder, a device
// A file that must be there before it is read: 2 when nothing has that name, 5 (access
// denied) when it names a directory or anything else that is not a regular file, as a read
// of it would say.
void RequireFile(std::string_view path);
std::vector<uint8_t> ReadBinaryFile(std::string_view path);  // run-time error on failure
void WriteBinaryFile(std::string_view path, const std::vector<uint8_t>& bytes);
void CopyFile(std::string_view from, std::string_view to);
void MakeDirectory(std::string_view path);  // no error when it exists
void RemoveFile(std::string_view path);     // no error when missing
// Names (not paths) of the regular files in `directory` matching `pattern` ('*' and '?',
// case-insensitive, as the DOS search does), sorted.
std::vector<std::string> FindFiles(std::string_view directory, std::string_view pattern);
std::string JoinPath(std::string_view directory, std::string_view name);
long FileLength(std::string_view path);  // -1 when there is no such regular file

// ---- Files that must survive a failure or a crash ----
// A save that must never leave a half-written file is built from these steps: write a file
// whole under a temporary name and flush it to the disk, flush the directory, and rename.
// Each write, flush and rename is one counted step of the fault injection below.

// Creates (or truncates) the file, writes the bytes and flushes them to the disk before it
// returns. On failure the file may hold part of the bytes; the caller removes it.
void WriteFileFlushed(std::string_view path, const uint8_t* bytes, size_t size);
// Flushes a directory's entries to the disk, so that new names and renames in it last.
void FlushDirectory(std::string_view path);
// Renames a file in one step, replacing a file of the new name.
void RenameFile(std::string_view from, std::string_view to);

// The errno value of the last file operation that failed (0 before any), for the messages
// that say why a save or load failed.
extern int lastFileError;

// Fault injection for tests. Every write, flush and rename of the functions above (and of
// WriteRecord) counts one step. `failAtStep` n makes the n-th step fail with `failError`, a
// write having first written half of its bytes as a full disk does; `crashAtStep` n ends the
// process at the n-th step at once, after the same half write, as a kill or a power cut would.
struct FileFaults {
  long steps = 0;
  long failAtStep = 0;
  long crashAtStep = 0;
  int failError = 0;  // 0: ENOSPC
};
extern FileFaults fileFaults;
void ResetFileFaults();

}  // namespace platform
