// System date and time.
#pragma once

#include <optional>

namespace platform {

struct Date {
  int year;
  int month;
  int day;
  int dayOfWeek;
};

struct Time {
  int hour;
  int minute;
  int second;
  int hundredths;
};

Date GetDate();
Time GetTime();

// Tests fix the date and time; nullopt returns to the system clock.
void OverrideDate(std::optional<Date> date);
void OverrideTime(std::optional<Time> time);

}  // namespace platform
