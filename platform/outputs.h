// Output files that are put in place whole.
//
// A report written by a batch tool is written under a temporary name beside its target and then
// renamed over it, so that a reader never finds a half-written file and a failed write leaves
// the old file as it was. These calls report failures as text instead of run-time errors: a
// tool that cannot write its output says so and ends with its own exit code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether a file could be written at `path`: its directory exists and takes a new file (one is
// created and removed again). On false `error` says why, naming the path.
bool CanCreateFile(std::string_view path, std::string& error);
// Writes `content` to a temporary name beside `path`, flushes it to disk and renames it to
// `path`. On failure the temporary file is removed, `path` is untouched and `error` says why.
bool ReplaceFile(std::string_view path, std::string_view content, std::string& error);
// Creates the directory `path` unless it exists. On failure `error` says why.
bool EnsureDirectory(std::string_view path, std::string& error);
// Removes the directory `path` when it is empty; nothing otherwise.
void RemoveEmptyDirectory(std::string_view path);

// One output of a set that is put in place together.
struct OutputFile {
  std::string path;
  std::string content;
};
// Writes every file of the set under a temporary name beside its target and flushes it to the
// disk; only when all are whole are they renamed into place, one after the other. On failure no
// temporary file is left, the targets are as they were, `error` says why (naming the file) and
// `errnoValue` holds the cause.
bool ReplaceFiles(const std::vector<OutputFile>& files, std::string& error, int& errnoValue);

// Whether two names are one file: the same text, or both name existing files of the same device and
// inode (a link, ./x and x), or they name the same entry of one folder (the folders compared by
// identity in the same way) when the file does not exist yet.
bool SameFile(std::string_view a, std::string_view b);
// Whether `path` names an entry directly in the folder `directory` (compared by identity).
bool InDirectory(std::string_view path, std::string_view directory);
// The last part of a path.
std::string BaseName(std::string_view path);

// Removes the temporary files that ReplaceFile and ReplaceFiles left beside `path` when their
// process was killed: NAME.tmpPID-N exactly, NAME being the last part of `path`, PID a process
// that no longer runs. Anything else is left alone.
void RemoveStaleTemporaries(std::string_view path);

}  // namespace platform
