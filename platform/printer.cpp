// LPT1 as a capture file appended in the current directory.
#include "platform/printer.h"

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
  // Writable when the file exists and may be written, or may be created in this directory.
  const bool writable = access(kPrinterCaptureFile, F_OK) == 0
                            ? access(kPrinterCaptureFile, W_OK) == 0
                            : access(".", W_OK) == 0;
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
                       std::fputc('\n', printerHandle) != EOF && std::fflush(printerHandle) == 0;
  if (!written) RaiseRuntimeError(kDiskWriteError, "LPT1");
}

void PrinterClose() {
  if (printerHandle != nullptr) std::fclose(printerHandle);
  printerHandle = nullptr;
}

void OverridePrinterStatus(std::optional<uint8_t> status) { statusOverride = status; }

}  // namespace platform
