// Output files that are put in place whole, and work shared out to copies of this process.
//
// A report written by a batch tool is written under a temporary name beside its target and then
// renamed over it, so that a reader never finds a half-written file and a failed write leaves
// the old file as it was. These calls report failures as text instead of run-time errors: a
// tool that cannot write its output says so and ends with its own exit code.
#pragma once

#include <cstddef>
#include <cstdint>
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

// ---- Child processes ----
// A child starts as a copy of this process at the moment of the call, with the whole program
// state as it stood, and sends its results back to the parent through a pipe. The parent reads
// a child's results whole and then learns how it ended.
struct Child {
  int pid = -1;
  int readEnd = -1;
};

// The processor cores this process may run on (at least 1).
int CoreCount();
// Starts a child. Its standard output and error go nowhere. Returns true in the child (which then
// sends with SendToParent and ends with EndChild) and false in the parent, where `child` names it.
// A child that cannot be started is run-time error 203 in the parent.
bool StartChild(Child& child);
// In a child: bytes for the parent.
void SendToParent(const void* data, size_t size);
// In a child: ends it at once with `code`, without the exit handlers of the parent's program
// and without flushing buffers it inherited.
[[noreturn]] void EndChild(int code);
// In the parent: everything the child sent, until it ends; then waits for it. `exitCode` is its
// exit code, or 128 + the signal that ended it.
std::vector<uint8_t> FinishChild(Child& child, int& exitCode);
// In the parent: the same for several children at once, reading them all as they send, so that
// none waits for the parent to read another. Results and exit codes in the order of `children`.
std::vector<std::vector<uint8_t>> FinishChildren(std::vector<Child>& children,
                                                 std::vector<int>& exitCodes);

}  // namespace platform
