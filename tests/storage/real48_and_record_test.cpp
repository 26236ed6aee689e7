#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "model/state.h"
#include "platform/runtime_error.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/real48.h"
#include "storage/state.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"

namespace {

using Bytes = std::array<uint8_t, 6>;

Bytes Encode(double v) {
  Bytes b{};
  storage::EncodeReal48(v, b.data());
  return b;
}

using testing_support::ErrorCodeOf;

TEST(Real48, WorkedExamples) {
  struct Case {
    double value;
    Bytes bytes;
  };
  const Case cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},     {10.0, {0x84, 0, 0, 0, 0, 0x20}},
      {-2.5, {0x82, 0, 0, 0, 0, 0xA0}}, {0.0, {0, 0, 0, 0, 0, 0}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.value), c.bytes) << c.value;
    EXPECT_EQ(storage::DecodeReal48(c.bytes.data()), c.value) << c.value;
  }
}

TEST(Real48, ZeroExponentMeansZeroWhateverTheFraction) {
  const Bytes b{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(storage::DecodeReal48(b.data()), 0.0);
}

TEST(Real48, RoundTripKeepsThirtyNineBitsOfFraction) {
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::ldexp(mantissa(gen), exponent(gen));
    if (std::fabs(v) < std::ldexp(1.0, -127)) continue;  // below the smallest Real48
    const Bytes b = Encode(v);
    const double back = storage::DecodeReal48(b.data());
    EXPECT_LE(std::fabs(back - v), std::fabs(v) * std::ldexp(1.0, -39)) << v;
    // A decoded value is held exactly, so encoding it again gives the same bytes.
    EXPECT_EQ(Encode(back), b) << v;
  }
}

// Every exponent from 1 to 255, both signs and any fraction: the value the layout defines,
// to the bit.
TEST(Real48, DecodeGivesTheDefinedValueForEveryExponent) {
  std::mt19937_64 gen(48);
  for (int e = 1; e <= 255; ++e) {
    for (int i = 0; i < 40; ++i) {
      Bytes b{};
      const uint64_t word = gen();
      for (int k = 1; k < 6; ++k) b[k] = static_cast<uint8_t>(word >> (8 * k));
      b[0] = static_cast<uint8_t>(e);
      uint64_t fraction = 0;
      for (int k = 0; k < 5; ++k) fraction |= static_cast<uint64_t>(b[1 + k]) << (8 * k);
      fraction &= (uint64_t{1} << 39) - 1;
      double expected = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -39), e - 129);
      if (b[5] & 0x80) expected = -expected;
      const double decoded = storage::DecodeReal48(b.data());
      EXPECT_EQ(std::memcmp(&decoded, &expected, sizeof decoded), 0) << e << " " << expected;
    }
  }
}

// The 39 bits of fraction are rounded to nearest, a tie to the even one, and a fraction that
// rounds up to 2 carries into the exponent.
TEST(Real48, RoundsToNearestTiesToEvenWithCarry) {
  const double half = std::ldexp(1.0, -40);  // half of the last bit held at 1.0
  struct Case {
    double value;
    Bytes bytes;
  };
  const Case cases[] = {
      {1.0 + half, {0x81, 0, 0, 0, 0, 0}},                               // tie, even: down
      {1.0 + 3 * half, {0x81, 2, 0, 0, 0, 0}},                           // tie, odd: up
      {1.0 + half + std::ldexp(1.0, -52), {0x81, 1, 0, 0, 0, 0}},        // above the tie: up
      {-(1.0 + half - std::ldexp(1.0, -52)), {0x81, 0, 0, 0, 0, 0x80}},  // below: down
      {2.0 - std::ldexp(1.0, -41), {0x82, 0, 0, 0, 0, 0}},               // rounds up to 2: carry
      {std::ldexp(1.0, -129) * (2.0 - std::ldexp(1.0, -45)),
       {1, 0, 0, 0, 0, 0}},  // carries up to 2^-128, the smallest held
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.value), c.bytes) << c.value;
}

TEST(Real48, ValuesTooSmallAreStoredAsZero) {
  EXPECT_EQ(Encode(1e-40), (Bytes{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Encode(-2e-39), (Bytes{0, 0, 0, 0, 0, 0}));
  // The smallest value that is held: 2^-128.
  EXPECT_EQ(storage::DecodeReal48(Encode(std::ldexp(1.0, -128)).data()), std::ldexp(1.0, -128));
}

// A NaN is 207, as the trap of the operation that made it reports it.
TEST(Real48, OverflowIsRuntimeError205AndNotANumber207) {
  EXPECT_EQ(ErrorCodeOf([] { Encode(1e39); }), platform::kFloatingPointOverflow);
  EXPECT_EQ(ErrorCodeOf([] { Encode(-2e38); }), platform::kFloatingPointOverflow);
  EXPECT_EQ(ErrorCodeOf([] { Encode(std::nan("")); }), platform::kInvalidFloatingPointOperation);
  EXPECT_EQ(ErrorCodeOf([] { Encode(storage::kLargestReal48); }), 0);
  EXPECT_EQ(storage::DecodeReal48(Encode(storage::kLargestReal48).data()), storage::kLargestReal48);
}

// Held at a record's precision, a value is what storing and reading it back gives: the
// rounding cases above, the edges of the range and random bit patterns alike. What no Real48
// holds stays as it is, for the store to refuse.
TEST(Real48, RoundingInPlaceGivesWhatAStoreGivesBack) {
  const double half = std::ldexp(1.0, -40);
  std::vector<double> values = {0.0, -0.0, 1.0 + half, 1.0 + 3 * half, 2.0 - std::ldexp(1.0, -41),
                                std::ldexp(1.0, -129) * (2.0 - std::ldexp(1.0, -45)),
                                std::ldexp(1.0, -128), 1e-40, -2e-39, 5e-324,
                                storage::kLargestReal48, -storage::kLargestReal48, 425.651};
  std::mt19937_64 bits(20);
  while (values.size() < 200000) {
    uint64_t b = bits();
    double v = 0;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v) && std::abs(v) <= storage::kLargestReal48) values.push_back(v);
  }
  // Many at once, and one at a time (a machine without vector registers rounds every value
  // so; others round so only the last of an odd count).
  std::vector<double> rounded = values;
  storage::RoundToReals48(rounded.data(), static_cast<int>(rounded.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const double back = storage::DecodeReal48(Encode(values[i]).data());
    ASSERT_EQ(std::memcmp(&rounded[i], &back, sizeof back), 0) << values[i];
    double alone = values[i];
    storage::RoundToReals48(&alone, 1);
    ASSERT_EQ(std::memcmp(&alone, &back, sizeof back), 0) << values[i];
  }
  double unheld[] = {1e39, -2e38, std::nan(""), INFINITY, -INFINITY};
  double kept[5];
  std::memcpy(kept, unheld, sizeof kept);
  storage::RoundToReals48(unheld, 5);
  EXPECT_EQ(std::memcmp(kept, unheld, sizeof kept), 0);
}

class YearRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::Reset();
    statistics::st.tableOn.Fill(false);
  }
};

double RecordReal(int offset) {
  return storage::DecodeReal48(&storage::st.recordBuffer.items[offset]);
}

TEST_F(YearRecordTest, PackPutsEachVariableAtItsOffset) {
  model::Slice& s = model::st.state[0];
  s.externalBalance = 1.5;         // A0
  s.exchangeRate = 3.25;           // A3
  s.inputWorldPrice = 19.0;        // A18
  s.exportQty[0] = 4.0;            // B0
  s.importQty[2] = 7.0;            // B4
  s.worldPrice[2] = 8.5;           // B8
  s.cropArea[0][0] = 11.0;         // C0
  s.production[1][3] = 12.0;       // C5
  s.cropYield[2][7] = 13.0;        // C9
  s.consumerPrice[0][0] = 14.0;    // D0
  s.marketPrice[2][1] = 15.0;      // D6
  s.marketSupply[2][2] = 16.0;     // D9
  s.landArea[0] = 17.0;            // E0
  s.naturalInput[2] = 525.0;       // E7
  s.nutritionMeanB[7] = 99.0;      // E10
  s.officialSalesQty[2] = 1234.5;  // F0
  statistics::st.tableOn[0] = true;
  statistics::st.tableOn[22] = true;
  model::st.currentYear = 2014;
  model::st.statusMessageNo = 0x0102;
  storage::PackYearRecord();

  const struct {
    int offset;
    double value;
  } reals[] = {{0, 1.5},
               {18, 3.25},
               {108, 19.0},
               {114, 4.0},
               {114 + 72 + 12, 7.0},
               {114 + 144 + 12, 8.5},
               {276, 11.0},
               {276 + 720 + 48 + 18, 12.0},
               {276 + 1296 + 96 + 42, 13.0},
               {1716, 14.0},
               {1716 + 324 + 36 + 6, 15.0},
               {1716 + 486 + 36 + 12, 16.0},
               {2256, 17.0},
               {2256 + 336 + 12, 525.0},
               {2256 + 480 + 42, 99.0},
               {2784 + 12, 1234.5}};
  for (const auto& r : reals) EXPECT_EQ(RecordReal(r.offset), r.value) << "offset " << r.offset;
  EXPECT_EQ(storage::st.recordBuffer[2802], 1);
  EXPECT_EQ(storage::st.recordBuffer[2803], 0);
  EXPECT_EQ(storage::st.recordBuffer[2824], 1);
  EXPECT_EQ(storage::st.recordBuffer[2825], 2014 & 0xFF);
  EXPECT_EQ(storage::st.recordBuffer[2826], 2014 >> 8);
  EXPECT_EQ(storage::st.recordBuffer[2827], 0x02);
  EXPECT_EQ(storage::st.recordBuffer[2828], 0x01);
}

TEST_F(YearRecordTest, UnpackRestoresSlotZeroBitForBitAndLeavesOlderSlots) {
  double* reals = model::Reals(model::st.state[0]);
  for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = (i + 1) * 1.125 - 200.0;
  model::st.state[-1].foreignReserves = 42.0;
  statistics::st.tableOn[5] = true;
  model::st.currentYear = 1999;
  model::st.statusMessageNo = 7;
  storage::PackYearRecord();
  const model::Slice packed = model::st.state[0];

  model::Reset();
  model::st.state[-1].foreignReserves = 42.0;
  statistics::st.tableOn.Fill(false);
  storage::UnpackYearRecord();
  EXPECT_EQ(std::memcmp(&model::st.state[0], &packed, sizeof packed), 0);
  EXPECT_EQ(model::st.state[-1].foreignReserves, 42.0);
  EXPECT_TRUE(statistics::st.tableOn[5]);
  EXPECT_FALSE(statistics::st.tableOn[4]);
  EXPECT_EQ(model::st.currentYear, 1999);
  EXPECT_EQ(model::st.statusMessageNo, 7);
  EXPECT_EQ(model::st.yearLabelShown, "1999");
}

TEST_F(YearRecordTest, TableSwitchOtherThanZeroOrOneIsRangeErrorAndChangesNothing) {
  model::st.state[0].exchangeRate = 2.0;
  model::st.currentYear = 2001;
  storage::PackYearRecord();
  storage::st.recordBuffer[2802 + 9] = 2;
  model::st.state[0].exchangeRate = 5.0;
  model::st.currentYear = 2020;
  EXPECT_EQ(ErrorCodeOf([] { storage::UnpackYearRecord(); }), platform::kRangeCheckError);
  EXPECT_EQ(model::st.state[0].exchangeRate, 5.0);
  EXPECT_EQ(model::st.currentYear, 2020);
}

TEST_F(YearRecordTest, PackOfAValueBeyondReal48IsError205) {
  model::st.state[0].governmentCash = 1e300;
  EXPECT_EQ(ErrorCodeOf([] { storage::PackYearRecord(); }), platform::kFloatingPointOverflow);
}

}  // namespace
