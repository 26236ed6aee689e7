// Output files that are put in place whole.
//
// A report written by a batch tool is written under a temporary name beside its target and then
// renamed over it, so that a reader never finds a half-written file and a failed write leaves
// the old file as it was. These calls report failures as text instead of run-time errors: a
// tool that cannot write its output says so and ends with its own exit code.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether a file could be written at `path`: its directory exists and takes a new file (one is
// created and removed again). On false `error` says why, naming the path.
bool CanCreateFile(std::string_view path, std::string& error);
// Writes `content` to a temporary name beside `path`, flushes it to disk and renames it to
// `path`. On failure the temporary file is removed, `path` is untouched and `error` says why.
bool ReplaceFile(std::string_view path, std::string_view content, std::string& error);
// Creates the directory `path` unless it exists. On failure `error` says why.
bool EnsureDirectory(std::string_view path, std::string& error);

}  // namespace platform
