/*
 * Pins down the conventions that the platform layer promises its callers: strings of fixed
 * capacity, checked indexes, number text, run-time error numbers and polygon filling. Where a
 * quick path exists, its result is compared with a slower reference, the C library's snprintf or
 * the general polygon scan, over generated inputs. The generators start from fixed seeds, so a
 * failing case comes back at the next run.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/checked.h"
#include "platform/fixed_string.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "tests/support/game_files.h"

namespace {

TEST(FixedString, AssignmentCutsAtTheCapacity) {
  platform::FixedString<5> s = "abcdefgh";
  EXPECT_EQ(s, "abcde");
  EXPECT_EQ(s.length(), 5);
  s = "xy";
  EXPECT_EQ(s, "xy");
  platform::FixedString<3> shorter = s;
  EXPECT_EQ(shorter, "xy");
  // Copying from a larger capacity cuts in the same way as a literal does: 15 characters of room
  // become 3.
  platform::FixedString<3> cut = platform::FixedString<15>("YES OR NO");
  EXPECT_EQ(cut, "YES");
}

TEST(FixedString, SlotFormIsALengthByteAndTheCapacity) {
  platform::FixedString<4> s = "ab";
  // Filled with 9 so that a byte WriteSlot left alone would show: the unused tail must be written
  // as zeros.
  uint8_t slot[5] = {9, 9, 9, 9, 9};
  s.WriteSlot(slot);
  EXPECT_EQ(slot[0], 2);
  EXPECT_EQ(slot[1], 'a');
  EXPECT_EQ(slot[2], 'b');
  EXPECT_EQ(slot[3], 0);
  EXPECT_EQ(slot[4], 0);

  const uint8_t tooLong[5] = {200, 'w', 'x', 'y', 'z'};
  platform::FixedString<4> read;
  read.ReadSlot(tooLong);
  EXPECT_EQ(read, "wxyz") << "a length byte above the capacity is cut to the capacity";
}

TEST(CheckedArray, IndexesOutsideTheirRangeAreError201) {
  // Both bounds are inclusive, giving five items; index i is stored at items[i + 4].
  platform::Array<int, -4, 0> lags{};
  lags[-4] = 1;
  lags[0] = 5;
  EXPECT_EQ(lags.items[0], 1);
  EXPECT_EQ(lags.items[4], 5);
  for (long bad : {-5L, 1L, 1000000L}) {
    EXPECT_EQ(testing_support::ErrorCodeOf([&] { lags[bad] = 0; }), platform::kRangeCheckError)
        << bad;
  }
  try {
    // The name passed in comes back as the error's place, which is how a report tells which index
    // was bad.
    platform::CheckRange(14, 1, 13, "group");
    ADD_FAILURE();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, 201);
    EXPECT_EQ(e.place, "group");
  }
}

TEST(Format, WidthAndDecimals) {
  // Width is a minimum, filled with blanks on the left, so 1234567.8 at width 5 still gives seven
  // digits. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A value that rounds to
  // zero loses its minus, as -0.001 does at two decimals.
  const struct {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {1234.5678, 9, 2, "  1234.57"},
      {1234.5, 7, 0, "   1235"},
      {-3.14159, 6, 1, "  -3.1"},
      {0.075, 5, 3, "0.075"},
      {98.27, 4, 1, "98.3"},
      {1234567.8, 5, 0, "1234568"},
      {-0.001, 6, 2, "  0.00"},
      {7, 0, 0, "7"},
      {2.5, 1, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.125, 4, 2, "0.13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FormatReal(c.value, c.width, c.decimals), c.text)
        << c.value << ":" << c.width << ":" << c.decimals;
    std::string row = "ab";  // appended to a row, the same text after what was there
    platform::AppendReal(row, c.value, c.width, c.decimals);
    EXPECT_EQ(row, std::string("ab") + c.text) << c.value << ":" << c.width << ":" << c.decimals;
  }
  // Padding wider than the digits' own buffer, composed and through the library.
  std::string wide = "x";
  platform::AppendReal(wide, 1.5, 70, 1);
  platform::AppendReal(wide, 2.5, 70, 0);
  // Each number fills 70 places: 67 blanks before the three characters of 1.5, and 69 before the 3
  // that 2.5 rounds to.
  EXPECT_EQ(wide, "x" + std::string(67, ' ') + "1.5" + std::string(69, ' ') + "3");
  EXPECT_EQ(platform::FormatInteger(2000, 4), "2000");
  EXPECT_EQ(platform::FormatInteger(87, 4), "  87");
  EXPECT_EQ(platform::FormatInteger(123456, 4), "123456");
  EXPECT_EQ(platform::FormatInteger(-5, 4), "  -5");
  // The magnitude, 2147483648, is one more than a 32-bit int can hold, so negating in that type
  // would overflow.
  EXPECT_EQ(platform::FormatInteger(-2147483648L, 0), "-2147483648");
  EXPECT_EQ(platform::FormatInteger(7, -3), "7");
  EXPECT_EQ(platform::FormatInteger(0, 1), "0");
}

// Values well away from a half are composed without the C library: the text must be the one
// it prints, for the widths and decimals of the tables and grids and values of every size.
TEST(Format, ComposedCellsAreThoseTheLibraryPrints) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(random() % 10);
    const int width = static_cast<int>(random() % 12);
    // A fraction below 1 is scaled by a power of two from -10 to 49, so sizes run from tiny to
    // about 5.6e14.
    const double magnitude = std::ldexp(static_cast<double>(random() % 1000000) / 1000000.0,
                                        static_cast<int>(random() % 60) - 10);
    const double value = random() % 2 ? -magnitude : magnitude;
    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
    // The library rounds an exact half to even, printing 2.5 as 2, where FormatReal gives 3. The
    // margin also drops values so close to a half that scaling may blur the side they lie on.
    if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3) continue;  // halves have a rule
    char expected[400];
    std::snprintf(expected, sizeof expected, "%*.*f", width, decimals, value);
    std::string text = expected;
    if (text.find_first_of("123456789") == std::string::npos) {  // no minus before a zero
      // Printing 0.0 anew keeps the width: -0.001 at width 6 with two decimals becomes two blanks
      // and 0.00. Erasing the minus would leave the text one character short.
      std::snprintf(expected, sizeof expected, "%*.*f", width, decimals, 0.0);
      text = expected;
    }
    EXPECT_EQ(platform::FormatReal(value, width, decimals), text)
        << value << ":" << width << ":" << decimals;
  }
}

TEST(RuntimeErrorReport, OneLineWithNumberAndPlace) {
  testing::internal::CaptureStdout();
  const int code = platform::ReportRuntimeError({106, "parmfile.txt line 7"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Runtime error 106 at parmfile.txt line 7\n");
  EXPECT_EQ(code, 106);
}

TEST(RuntimeErrorReport, ExitCodesOfTheWaysAProgramEnds) {
  const auto codeOf = [](auto raise) {
    try {
      raise();
    } catch (...) {
      // Must be called inside the handler, while the exception is still the current one.
      return platform::ExitCodeOfCurrentException();
    }
    return -1;
  };
  testing::internal::CaptureStdout();
  EXPECT_EQ(codeOf([] { platform::EndProgram(0); }), 0);
  EXPECT_EQ(codeOf([] { throw platform::ProgramExit{9}; }), 9);
  EXPECT_EQ(codeOf([] { platform::RaiseRuntimeError(2, "destin.txt"); }), 2);
  EXPECT_EQ(codeOf([] { throw std::bad_alloc(); }), 203);
  // Only the run-time error and the failed allocation print a line; the two plain exits are
  // silent.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Runtime error 2 at destin.txt\nRuntime error 203 at heap allocation\n");
}

TEST(RuntimeErrorReport, FileErrorNumbers) {
  EXPECT_EQ(platform::IoErrorCode(ENOENT, false), 2);
  EXPECT_EQ(platform::IoErrorCode(ENOTDIR, false), 3);
  EXPECT_EQ(platform::IoErrorCode(EACCES, true), 5);
  EXPECT_EQ(platform::IoErrorCode(ENOSPC, true), 101);
  EXPECT_EQ(platform::IoErrorCode(EIO, false), 100);
}

#if !defined(__SANITIZE_ADDRESS__)
// Trapped floating-point faults end the process with their run-time error number. (The
// sanitizers keep SIGFPE for themselves, so these run in the normal build only.)
double Divide(double a, double b) {
  return a / b;
}

TEST(FloatingPointTrapsDeathTest, FaultsEndTheProcessWithTheirNumber) {
  // This style starts the test program afresh for each check, and the traps are installed in that
  // child, so the test process itself keeps running without them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Volatile stops the compiler from folding the arithmetic, so the fault really happens at run
  // time.
  volatile double zero = 0.0;
  volatile double huge = 1e308;
  EXPECT_EXIT(
      {
        platform::InstallFloatingPointTraps();
        volatile double r = Divide(1.0, zero);
        (void)r;
      },
      testing::ExitedWithCode(200), "");
  // 1e309 is beyond the largest double, about 1.8e308, so this is an overflow.
  EXPECT_EXIT(
      {
        platform::InstallFloatingPointTraps();
        volatile double r = huge * 10.0;
        (void)r;
      },
      testing::ExitedWithCode(205), "");
  // Zero by zero is an invalid operation, not a division by zero, and so has a number of its own.
  EXPECT_EXIT(
      {
        platform::InstallFloatingPointTraps();
        volatile double r = Divide(zero, zero);
        (void)r;
      },
      testing::ExitedWithCode(207), "");
}
#endif

}  // namespace

namespace {

// The quick path and the C library's conversion agree wherever both apply.
TEST(Format, QuickPathAgreesWithTheLibraryConversion) {
  // An xorshift generator: the state must not start at zero, or it would stay zero.
  uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const int decimals = static_cast<int>(state % 4);
    const double magnitude = std::pow(10.0, static_cast<double>(state % 9) - 2.0);
    // The top 53 bits over 2^53 give a fraction from 0 up to but not including 1; taking off 0.3
    // makes about three in ten values negative.
    const double value = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.3) * magnitude;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%*.*f", 9, decimals, value);
    std::string expected(buffer);
    if (expected.find('-') != std::string::npos &&
        expected.find_first_of("123456789") == std::string::npos) {
      std::snprintf(buffer, sizeof buffer, "%*.*f", 9, decimals, 0.0);
      expected = buffer;
    }
    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-5) continue;  // ties are ours
    // ASSERT stops at the first mismatch instead of printing up to 200000 of them.
    ASSERT_EQ(platform::FormatReal(value, 9, decimals), expected) << value << ":" << decimals;
  }
}

}  // namespace

#include "platform/graph.h"

namespace {

// Boxes take a quick path; it must colour exactly the pixels the general scan colours. The
// same rectangle with a point added in the middle of its top edge takes the general scan.
TEST(RectangleFill, QuickPathMatchesTheGeneralScan) {
  int16_t driver = platform::kEga;
  int16_t mode = platform::kEgaHigh;
  platform::OpenGraph(driver, mode);
  ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
  const int w = platform::PageWidth();
  const int h = platform::PageHeight();
  uint32_t seed = 12345;
  const auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are shifted out. The
    // result includes both lo and hi.
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 300; ++i) {
    // Corners may lie up to 50 pixels off the page and in either order, so clipping and reversed
    // boxes are compared too.
    const int x1 = next(-50, w + 50), x2 = next(-50, w + 50);
    const int y1 = next(-50, h + 50), y2 = next(-50, h + 50);
    const int pattern = next(1, 11);
    const platform::Point box[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    const platform::Point general[6] = {{x1, y1}, {(x1 + x2) / 2, y1}, {x2, y1}, {x2, y2}, {x1, y2},
                                        {x1, y1}};
    platform::SetColour(0);
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::Bar(0, 0, w - 1, h - 1);
    platform::SetColour(14);
    platform::SetFillStyle(pattern, 5);
    platform::FillPolygon(5, box);
    // Copied because the second drawing reuses the same page, which holds one byte per pixel.
    const std::vector<uint8_t> quick(platform::PageData(), platform::PageData() + w * h);
    // The page is cleared again, or pixels left by the first drawing would hide any that the
    // second one misses. Clearing changes the colour and fill style, so both are set again
    // afterwards.
    platform::SetColour(0);
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::Bar(0, 0, w - 1, h - 1);
    platform::SetColour(14);
    platform::SetFillStyle(pattern, 5);
    platform::FillPolygon(6, general);
    const std::vector<uint8_t> scanned(platform::PageData(), platform::PageData() + w * h);
    ASSERT_EQ(quick, scanned) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  platform::CloseGraph();
}

}  // namespace
