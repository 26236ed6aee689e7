// System date and time.
#pragma once

#include <optional>

namespace platform {

// dayOfWeek: 0 Sunday .. 6 Saturday; month 1..12; day 1..31.
struct Date {
  int year;
  int month;
  int day;
  int dayOfWeek;
};

// hour 0..23, minute and second 0..59, hundredths 0..99.
struct Time {
  int hour;
  int minute;
  int second;
  int hundredths;
};

Date GetDate();  // the local date (or the override)
Time GetTime();  // the local time (or the override)

// Tests fix the date and time; nullopt returns to the system clock.
void OverrideDate(std::optional<Date> date);
void OverrideTime(std::optional<Time> time);

}  // namespace platform
