// The program's version, as the top CMakeLists.txt's project() names it.
#pragma once

#ifndef KORANDEL_VERSION
#define KORANDEL_VERSION "0.1"
#endif

namespace platform {

inline constexpr const char* kVersion = KORANDEL_VERSION;

}  // namespace platform
