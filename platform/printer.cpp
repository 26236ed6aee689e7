// LPT1 as a capture file appended in the current directory.
#include "platform/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/runtime_error.h"

namespace platform {

namespace {

std::FILE* printerHandle = nullptr;
std::optional<uint8_t> statusOverride;

}  // namespace

uint8_t PrinterPortStatus() {
  if (statusOverride) return *statusOverride;
  if (printerHandle != nullptr) return kPrinterReady;
  // Writable when the file is a plain file that may be written, or may be created here.
  struct stat info {};
  const bool writable = stat(kPrinterCaptureFile, &info) == 0
                            ? S_ISREG(info.st_mode) && access(kPrinterCaptureFile, W_OK) == 0
                            : errno == ENOENT && access(".", W_OK) == 0;
  return writable ? kPrinterReady : kPrinterError;
}

void PrinterOpen() {
  if (printerHandle != nullptr) return;
  printerHandle = std::fopen(kPrinterCaptureFile, "ab");
  if (printerHandle == nullptr) RaiseRuntimeError(IoErrorCode(errno, true), "LPT1");
}

void PrinterWriteLine(std::string_view line) {
  if (printerHandle == nullptr) RaiseRuntimeError(kFileNotOpen, "LPT1");
  const bool written = std::fwrite(line.data(), 1, line.size(), printerHandle) == line.size() &&
                       std::fputs("\r\n", printerHandle) != EOF && std::fflush(printerHandle) == 0;
  if (!written) RaiseRuntimeError(kDiskWriteError, "LPT1");
}

void PrinterClose() {
  if (printerHandle != nullptr) std::fclose(printerHandle);
  printerHandle = nullptr;
}

void OverridePrinterStatus(std::optional<uint8_t> status) {
  statusOverride = status;
}

}  // namespace platform
