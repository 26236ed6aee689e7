// System date and time from the local clock, with the overrides of the tests.
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

namespace platform {

namespace {

// Date and time come from their override while one is set, otherwise from a fresh reading of the
// system clock in local time. The two overrides are independent, so a fixed date can go with a
// running time.
std::optional<Date> dateOverride;
std::optional<Time> timeOverride;

struct LocalNow {
  std::tm parts;
  int hundredths;
};

LocalNow Now() {
  timeval now{};
  gettimeofday(&now, nullptr);
  LocalNow result{};
  const std::time_t seconds = now.tv_sec;
  localtime_r(&seconds, &result.parts);
  // Whole hundredths, cut and not rounded: 987654 microseconds give 98, and 999999 give 99, so the
  // value stays below 100.
  result.hundredths = static_cast<int>(now.tv_usec / 10000);
  return result;
}

}  // namespace

Date GetDate() {
  if (dateOverride) return *dateOverride;
  const LocalNow now = Now();
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1; tm_wday already
  // has Sunday as 0.
  return Date{now.parts.tm_year + 1900, now.parts.tm_mon + 1, now.parts.tm_mday, now.parts.tm_wday};
}

Time GetTime() {
  if (timeOverride) return *timeOverride;
  const LocalNow now = Now();
  return Time{now.parts.tm_hour, now.parts.tm_min, now.parts.tm_sec, now.hundredths};
}

void OverrideDate(std::optional<Date> date) {
  dateOverride = date;
}

void OverrideTime(std::optional<Time> time) {
  timeOverride = time;
}

}  // namespace platform
