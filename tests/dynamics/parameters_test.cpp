/*
 * Checks the reading of the parameter file and of the run options that choose the save directory,
 * the random mode and the bell. A complete parameter file is built in memory with values that
 * encode their own place, single lines are then altered, and the file is written and loaded again.
 * LoadParameters puts its results into the global coefficients and the current model slice, which
 * the tests read directly. Run options are tested on top of this, because LoadRunOptions also
 * needs the parameter file and the base history to be there.
 */
#include "dynamics/parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/random.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/state.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace dynamics {
namespace {

// Pads with blanks or cuts, so the result has exactly the given width. The reader skips labels by
// width, and a shorter one would shift the number behind it.
std::string Label(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

// std::to_string gives six decimals, so 110 arrives as "110.000000" and loses its zeros only down
// to the point. The zero of 110 itself is protected by that point.
std::string Num(double v) {
  std::string s = std::to_string(v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// A parameter file whose every value tells where it was read: block b (1..5) holds
// 100 b + 10 k + m at good m, group k; line numbers below are those of the layout.
std::vector<std::string> ParameterLines() {
  std::vector<std::string> lines;
  for (int b = 1; b <= 5; ++b) {
    lines.push_back(Label("coefficient block " + std::to_string(b), 24) + "free text");
    lines.push_back(Label("groups by good", 24));
    for (int k = 1; k <= 3; ++k) {
      std::string line = Label("producer " + std::to_string(k), 24);
      // Block 4, group 1 and good 2 give 412, so a misplaced value names the place it was taken
      // from.
      for (int m = 0; m < 3; ++m) line += Num(100 * b + 10 * k + m) + " ";
      lines.push_back(line);
    }
    lines.push_back(Label("end of block", 24));
  }
  lines.push_back("natural input and area cost");  // 31
  lines.push_back("");
  for (int k = 1; k <= 3; ++k) {  // 33-35
    lines.push_back(Label("producer " + std::to_string(k), 24) + Num(k + 0.5) + " " + Num(11 * k));
  }
  lines.insert(lines.end(), {"sale shares", "", ""});
  for (int k = 1; k <= 3; ++k) {  // 39-41
    lines.push_back(Label("producer", 24) + Num(0.1 * k) + " " + Num(0.01 * k));
  }
  lines.insert(lines.end(), {"population", "", ""});
  for (int k = 0; k < 8; ++k) {  // 45-52
    lines.push_back(Label("group " + std::to_string(k), 24) + Num(0.01 * (k + 1)) + " " +
                    Num(0.001 * (k + 1)) + " " + Num(k + 2));
  }
  lines.push_back("");                                // 53
  lines.push_back(Label("stock loss", 24) + "0.05");  // 54
  lines.insert(lines.end(), {"", "transfers", "", ""});
  // Eight lines of one number each behind a 13-character label, running from base for group 0 to
  // base + 7 for group 7. The bases are ten apart, so no two columns share a value.
  const auto column = [&](double base) {
    for (int k = 0; k < 8; ++k) lines.push_back(Label("group", 13) + Num(base + k));
  };
  column(10);  // 59-66
  lines.insert(lines.end(), {"income shares", ""});
  column(20);  // 69-76
  lines.insert(lines.end(), {"price response", ""});
  column(30);  // 79-86
  lines.insert(lines.end(), {"income elasticities", "  of goods 0, 2, 1", ""});
  for (int k = 0; k < 8; ++k) {  // 90-97
    lines.push_back(Label("group", 13) + Num(1 + 0.1 * k) + " " + Num(2 + 0.1 * k) + " " +
                    Num(3 + 0.1 * k));
  }
  lines.insert(lines.end(), {"purchase shares", ""});
  column(40);  // 100-107
  lines.insert(lines.end(), {"purchase slopes", ""});
  column(50);  // 110-117
  lines.insert(lines.end(), {"value factors", ""});
  lines.push_back(Label("value factors", 24) + "1.5 2.5 3.5");  // 120
  lines.insert(lines.end(), {"statistics groups", ""});
  // The text between number and lag, " lag (years) " with its blanks, is exactly the 13 characters
  // that the reader skips. Changing it would shift the start of the lag.
  for (int s = 0; s < 13; ++s) {  // 123-135: number, 13 characters, lag
    lines.push_back(Label("statistics group " + std::to_string(s), 39) + Num(100 + s) +
                    " lag (years) " + std::to_string(s % 5));
  }
  lines.push_back("");                                       // 136
  lines.push_back(Label("information budget", 39) + "900");  // 137
  lines.insert(lines.end(), {"energy", ""});
  lines.insert(lines.end(), {"4000", "3500 calories", "1200"});  // 140-142
  return lines;
}

void WriteParameters(std::vector<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  platform::WriteTextFile("parmfile.txt", text);
}

class ParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    model::Reset();
    testing_support::WriteTextResources();
    screen::LoadTextResources();
    lines_ = ParameterLines();
    // The tests address lines by number, so a line added to or dropped from the layout must stop
    // them here and not let them alter the wrong line.
    ASSERT_EQ(lines_.size(), 142u);
  }
  void TearDown() override {
    storage::Reset();
    screen::Reset();
    Reset();
    model::Reset();
    // Takes back the fixed date and time that RunOptionsTest sets, as they would otherwise stay in
    // force for later tests.
    platform::OverrideDate(std::nullopt);
    platform::OverrideTime(std::nullopt);
  }
  // Line n of the layout, counted from 1.
  std::string& Line(int n) { return lines_[n - 1]; }

  // As a member it exists before SetUp writes the first file and is destroyed only after TearDown
  // has run.
  testing_support::ScratchWorkDir dir_;
  std::vector<std::string> lines_;
};

TEST_F(ParametersTest, EveryLineLandsWhereTheLayoutSays) {
  WriteParameters(lines_);
  LoadParameters();
  // The first index is the good and the second the group. The value 221 is block 2, group 2, good
  // 1, and thus naturalElasticity[1][2].
  const struct {
    const char* what;
    double actual, expected;
  } cases[] = {
      {"prodScale[0][1]", st.coefficients.prodScale[0][1], 110},
      {"prodScale[2][3]", st.coefficients.prodScale[2][3], 132},
      {"naturalElasticity[1][2]", st.coefficients.naturalElasticity[1][2], 221},
      {"areaElasticity[0][3]", st.coefficients.areaElasticity[0][3], 330},
      {"inputElasticity[2][1]", st.coefficients.inputElasticity[2][1], 412},
      {"inputBase[1][3]", st.coefficients.inputBase[1][3], 531},
      {"naturalInput[1]", model::st.state[0].naturalInput[1], 1.5},
      {"naturalInput[3]", model::st.state[0].naturalInput[3], 3.5},
      {"saleShareBase[2]", st.coefficients.saleShareBase[2], 0.2},
      {"saleShareSlope[3]", st.coefficients.saleShareSlope[3], 0.03},
      {"populationGrowth[0]", st.coefficients.populationGrowth[0], 0.01},
      {"migrationRate[7]", st.coefficients.migrationRate[7], 0.008},
      {"householdSize[4]", st.coefficients.householdSize[4], 6},
      {"stockLossRate", st.coefficients.stockLossRate, 0.05},
      {"transferRate[0]", st.coefficients.transferRate[0], 10},
      {"incomeShare[5]", st.coefficients.incomeShare[5], 25},
      {"priceResponse[7]", st.coefficients.priceResponse[7], 37},
      {"purchaseShareBase[1]", st.coefficients.purchaseShareBase[1], 41},
      {"purchaseShareSlope[6]", st.coefficients.purchaseShareSlope[6], 56},
      {"valueFactor[2]", st.coefficients.valueFactor[2], 3.5},
      {"groupParam[0]", st.coefficients.groupParam[0], 100},
      {"groupParam[12]", st.coefficients.groupParam[12], 112},
      {"commonParam", st.coefficients.commonParam, 900},
      {"energyContent[0]", st.coefficients.energyContent[0], 4000},
      {"energyContent[1]", st.coefficients.energyContent[1], 3500},
      {"energyContent[2]", st.coefficients.energyContent[2], 1200},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
  for (int s = 0; s < 13; ++s) EXPECT_EQ(st.coefficients.groupLag[s], s % 5) << s;
  EXPECT_EQ(st.groupNames[0], "Group name number 0 long");  // 24 characters kept
  EXPECT_EQ(st.groupNames[7], "Group name number 7 long");
  EXPECT_EQ(st.regionNames[2], "Regio");  // cut at 5
  EXPECT_EQ(st.goodNames[1], "Good 1");
  EXPECT_EQ(st.indicatorNames[9], "Indicator 9");
}

// The value ParameterLines writes at element [m][i] of each field, worked from the lines
// above (m = -1 for a field without goods, i = -1 for a scalar).
double Written(std::string_view name, int m, int i) {
  // Holds the rule of each field as a straight line in m and i. Where a field's first group is 1,
  // the base belongs to an element that is not read: naturalInput starts from 0.5 so that group 1
  // gives 1.5.
  const struct {
    const char* name;
    double base;     // the value of element [0][0]
    double perGood;  // added for each good m
    double perItem;  // added for each group or statistics group i
  } kWritten[] = {
      {"prodScale", 100, 1, 10},
      {"naturalElasticity", 200, 1, 10},
      {"areaElasticity", 300, 1, 10},
      {"inputElasticity", 400, 1, 10},
      {"inputBase", 500, 1, 10},
      {"naturalInput", 0.5, 0, 1},
      {"areaCost", 33, 0, 0},  // line 35's
      {"saleShareBase", 0, 0, 0.1},
      {"saleShareSlope", 0, 0, 0.01},
      {"populationGrowth", 0.01, 0, 0.01},
      {"migrationRate", 0.001, 0, 0.001},
      {"householdSize", 2, 0, 1},
      {"stockLossRate", 0.05, 0, 0},
      {"transferRate", 10, 0, 1},
      {"incomeShare", 20, 0, 1},
      {"priceResponse", 30, 0, 1},
      {"purchaseShareBase", 40, 0, 1},
      {"purchaseShareSlope", 50, 0, 1},
      {"valueFactor", 1.5, 0, 1},
      {"groupParam", 100, 0, 1},
      {"commonParam", 900, 0, 0},
  };
  // The file lists the elasticities for goods 0, 2 and 1, so good 2 has the second number and good
  // 1 the third.
  if (name == "incomeElasticity") return (m == 0 ? 1 : m == 2 ? 2 : 3) + 0.1 * i;
  if (name == "energyContent") return i == 0 ? 4000 : i == 1 ? 3500 : 1200;
  if (name == "groupLag") return i % 5;
  for (const auto& w : kWritten) {
    // An index of -1 stands for a dimension that the field lacks, and max turns it into 0 so that
    // it adds nothing.
    if (name == w.name) return w.base + w.perGood * std::max(m, 0) + w.perItem * std::max(i, 0);
  }
  // A field added to kCoefficientFields without a rule here is reported by name, and NAN then
  // fails the comparison too, as it is near no number.
  ADD_FAILURE() << "no value written for " << name;
  return NAN;
}

// Every element of every field in the list holds what the file wrote there; the elements a
// block leaves out (groups 0 and 4..7) stay 0.
TEST_F(ParametersTest, EveryFieldOfTheListIsReadFromItsLines) {
  WriteParameters(lines_);
  LoadParameters();
  Coefficients& c = st.coefficients;
  for (const CoefficientField& field : kCoefficientFields) {
    const ElementRange range = ElementsOf(field.shape);
    // A field without goods runs this loop once with m = -1, and a scalar does the same with i, so
    // every shape goes through the same two loops.
    for (int m = range.goodFirst; m <= range.goodLast; ++m) {
      for (int i = range.indexFirst; i <= range.indexLast; ++i) {
        // The lags are integers and have their own accessor. RealOf refuses them with a range
        // error, as the next test shows.
        const double value = field.shape == CoefficientShape::kLagStatisticsGroup
                                 ? IntegerOf(c, field, i)
                                 : RealOf(c, field, m, i);
        EXPECT_NEAR(value, Written(field.name, m, i), 1e-12) << ElementName(field, m, i);
      }
    }
  }
  for (int m = 0; m < 3; ++m) {
    for (int k : {0, 4, 5, 6, 7}) {
      EXPECT_EQ(c.prodScale[m][k], 0);
      EXPECT_EQ(c.inputBase[m][k], 0);
    }
  }
  EXPECT_EQ(c.saleShareBase[0], 0);
  EXPECT_EQ(c.saleShareSlope[4], 0);
}

// The list's elements are the shapes' elements and no others; names as the checks give them.
TEST(CoefficientFields, ElementsOutsideTheirShapeAreRangeErrors) {
  Coefficients c;
  const CoefficientField& prodScale = kCoefficientFields[CoefficientFieldIndex("prodScale")];
  const CoefficientField& areaCost = kCoefficientFields[CoefficientFieldIndex("areaCost")];
  const CoefficientField& groupLag = kCoefficientFields[CoefficientFieldIndex("groupLag")];
  const CoefficientField& valueFactor = kCoefficientFields[CoefficientFieldIndex("valueFactor")];
  // RealOf and IntegerOf return references, so assigning through them has to change the field
  // itself.
  RealOf(c, prodScale, 2, 3) = 7;
  EXPECT_EQ(c.prodScale[2][3], 7);
  RealOf(c, valueFactor, -1, 2) = 8;
  EXPECT_EQ(c.valueFactor[2], 8);
  IntegerOf(c, groupLag, 12) = 4;
  EXPECT_EQ(c.groupLag[12], 4);
  const struct {
    const char* field;
    int m, i;
    bool integer;
  } cases[] = {
      {"prodScale", 0, 0, false},                               // a block's group 0
      {"prodScale", 1, 4, false},                               // and group 4
      {"prodScale", -1, 1, false},                              // a block without its good
      {"prodScale", 3, 1, false},  {"areaCost", 0, -1, false},  // a scalar with an index
      {"groupLag", -1, 0, false},                               // a lag as a real
      {"groupParam", -1, 0, true},                              // a real as a lag
      {"groupLag", -1, 13, true},
  };
  for (const auto& k : cases) {
    const CoefficientField& field = kCoefficientFields[CoefficientFieldIndex(k.field)];
    // For each case the accessor alone must raise the range error. The fields' names are valid, so
    // the index lookup before it cannot be the cause.
    const int code = testing_support::ErrorCodeOf([&] {
      if (k.integer) {
        IntegerOf(c, field, k.i);
      } else {
        RealOf(c, field, k.m, k.i);
      }
    });
    EXPECT_EQ(code, platform::kRangeCheckError) << k.field << " " << k.m << " " << k.i;
  }
  EXPECT_EQ(ElementName(prodScale, 2, 3), "prodScale[2][3]");
  EXPECT_EQ(ElementName(valueFactor, -1, 2), "valueFactor[2]");
  EXPECT_EQ(ElementName(areaCost, -1, -1), "areaCost");
  // An unknown name gives -1, which is no valid index into kCoefficientFields, so a caller with an
  // unchecked name must test for it first.
  EXPECT_EQ(CoefficientFieldIndex("noSuchField"), -1);
}

TEST_F(ParametersTest, SecondAndThirdIncomeElasticitiesAreGoodsTwoAndOne) {
  WriteParameters(lines_);
  LoadParameters();
  for (int k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(st.coefficients.incomeElasticity[0][k], 1 + 0.1 * k);
    EXPECT_DOUBLE_EQ(st.coefficients.incomeElasticity[2][k], 2 + 0.1 * k);
    EXPECT_DOUBLE_EQ(st.coefficients.incomeElasticity[1][k], 3 + 0.1 * k);
  }
}

TEST_F(ParametersTest, OnlyLine35SetsAreaCost) {
  const struct {
    int line;
    double areaCost;
  } cases[] = {{33, 33}, {34, 33}, {35, 99}};
  for (const auto& c : cases) {
    lines_ = ParameterLines();
    Line(c.line) = Label("producer", 24) + "1.5 99";
    WriteParameters(lines_);
    LoadParameters();
    EXPECT_EQ(st.coefficients.areaCost, c.areaCost) << "line " << c.line;
  }
}

TEST_F(ParametersTest, NumbersInAnyNotationAndSpacingReadAlike) {
  for (const char* two : {"2", "2.0", "2E0", "  2", "\t 2.000e+00"}) {
    lines_ = ParameterLines();
    Line(54) = Label("stock loss", 24) + two;
    // The middle number is varied so that the third one also shows whether reading went on from
    // the right place.
    Line(120) = Label("value factors", 24) + "1.5    " + two + "      3.5  comment";
    WriteParameters(lines_);
    LoadParameters();
    EXPECT_EQ(st.coefficients.stockLossRate, 2) << two;
    EXPECT_EQ(st.coefficients.valueFactor[1], 2) << two;
    EXPECT_EQ(st.coefficients.valueFactor[2], 3.5) << two;
  }
}

TEST_F(ParametersTest, NarrowLabelSwallowsTheStartOfTheNumber) {
  // The label and its blanks take 14 characters and the first ten digits the other 10, which
  // leaves "1.25" to be read.
  Line(54) = "stock loss    12345678901.25";  // the 24-character label ends inside the number
  WriteParameters(lines_);
  LoadParameters();
  EXPECT_DOUBLE_EQ(st.coefficients.stockLossRate, 1.25);
}

TEST_F(ParametersTest, LagMustStartBehindThirteenCharacters) {
  Line(123) = Label("statistics group 0", 39) + "100 lag 3";  // label eats " lag 3" and more
  WriteParameters(lines_);
  EXPECT_EQ(testing_support::ErrorCodeOf([] { LoadParameters(); }),
            platform::kInvalidNumericFormat);
}

// A failing read leaves every coefficient of the earlier load in force.
TEST_F(ParametersTest, FailuresEndWithTheirErrorAndApplyNothing) {
  WriteParameters(lines_);
  LoadParameters();
  const struct {
    const char* what;
    int line;  // 0: no file at all
    const char* text;
    int code;
  } cases[] = {
      {"missing file", 0, "", platform::kFileNotFound},
      {"not a number", 54, "stock loss              0,05", platform::kInvalidNumericFormat},
      {"letters", 140, "four thousand", platform::kInvalidNumericFormat},
      {"lag beyond 16 bits", 130, "", platform::kInvalidNumericFormat},
      {"file ends early", -100, "", platform::kInvalidNumericFormat},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = ParameterLines();
    for (int k = 0; k < 8; ++k) lines[58 + k] = Label("group", 13) + "777";  // would change
    if (c.line > 0) lines[c.line - 1] = c.text;
    // Replaces the empty text that the line above has just put there. The value 70000 is more than
    // a signed 16-bit integer can hold, whose largest value is 32767.
    if (c.line == 130) lines[129] = Label("statistics group 7", 39) + "107 lag (years) 70000";
    // A negative line is the number of lines to drop: 142 - 100 leaves 42, so the file ends before
    // the population figures.
    if (c.line < 0) lines.resize(lines.size() + c.line);
    if (c.line == 0) {
      platform::RemoveFile("parmfile.txt");
    } else {
      WriteParameters(lines);
    }
    EXPECT_EQ(testing_support::ErrorCodeOf([] { LoadParameters(); }), c.code) << c.what;
    EXPECT_EQ(st.coefficients.transferRate[0], 10) << c.what;
    EXPECT_EQ(st.coefficients.stockLossRate, 0.05) << c.what;
    // naturalInput lives in the model slice and not in the coefficients, so it is checked
    // separately for having been left alone.
    EXPECT_EQ(model::st.state[0].naturalInput[1], 1.5) << c.what;
  }
}

// The shortest base history a run starts from: five years of 1.0 in the first value, no
// table switched on.
void WriteBaseHistory() {
  // Everything except the first byte of each yearly record stays 0.
  std::vector<uint8_t> bytes(storage::kBaseHistoryYears * storage::kYearRecordSize, 0);
  for (int r = 0; r < storage::kBaseHistoryYears; ++r) bytes[r * storage::kYearRecordSize] = 0x81;
  platform::WriteBinaryFile("histhis.bin", bytes);
}

// destin.txt, and the generator as each run mode leaves it.
class RunOptionsTest : public ParametersTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it resets the states and fills lines_, which is written
    // out in the next step.
    ParametersTest::SetUp();
    WriteParameters(lines_);
    WriteBaseHistory();
    statistics::AllocateTableText();
    // A fixed time makes the clock seed predictable: 10:20:30 and 40 hundredths are the four
    // numbers packed in the seed test below.
    platform::OverrideTime(platform::Time{10, 20, 30, 40});
    platform::OverrideDate(platform::Date{2024, 5, 1, 3});
  }
};

TEST_F(RunOptionsTest, ReadsDirectoryAndModeAndEverythingBehind) {
  platform::WriteTextFile("destin.txt", "runs  \nrepeatable\n");
  storage::LoadRunOptions(false);
  EXPECT_EQ(st.saveDirectory, "runs  ");  // trailing blanks kept
  EXPECT_EQ(st.randomMode, "repeatable");
  // Shows that LoadRunOptions read the parameter file as well, since the test itself never calls
  // LoadParameters.
  EXPECT_EQ(st.coefficients.stockLossRate, 0.05);
  EXPECT_TRUE(platform::FileExists("histout.bin"));
  EXPECT_EQ(platform::ReadBinaryFile("histout.bin").size(), 0u);
}

TEST_F(RunOptionsTest, OnlyNonRepeatableSeedsFromTheClock) {
  // Seconds, hundredths, hour and minute fill one byte each, from the highest down, which gives
  // 505940500 here.
  const uint32_t clock = (30u << 24) | (40u << 16) | (10u << 8) | 20u;
  const struct {
    const char* mode;
    uint32_t seed;
  } cases[] = {
      {"non-repeatable", clock * 134775813u + 1u},  // seeded and one uniform drawn
      {"repeatable", 4242},
      {"Non-repeatable", 4242},
      {"", 4242},
  };
  for (const auto& c : cases) {
    platform::WriteTextFile("destin.txt", std::string("runs\n") + c.mode + "\n");
    // A known seed before each read shows whether the mode touched it. The comparison is exact, so
    // a capital N or an empty line leaves 4242 in place.
    st.randomSeed = 4242;
    ReadRunOptions();
    EXPECT_EQ(st.randomSeed, c.seed) << c.mode;
  }
}

TEST_F(RunOptionsTest, LineThreeAsksForTheVisualBell) {
  const struct {
    const char* file;
    bool visual;
  } cases[] = {
      {"runs\nrepeatable\nvisual bell\n", true},
      {"runs\nrepeatable\nvisual bell\r\n", true},
      {"runs\nrepeatable\nbeep\n", false},
      {"runs\nrepeatable\n", false},  // files written before the setting
      {"runs\nrepeatable", false},
  };
  for (const auto& c : cases) {
    platform::WriteTextFile("destin.txt", c.file);
    // Starts from the opposite of the expected value, so the option must be written in both
    // directions. A missing third line has to switch the bell off, not leave it as it was.
    screen::st.visualBellAlways = !c.visual;
    storage::LoadRunOptions(true);
    EXPECT_EQ(screen::st.visualBellAlways, c.visual) << c.file;
    EXPECT_EQ(st.randomMode, "repeatable");
  }
  screen::st.visualBellAlways = false;
}

TEST_F(RunOptionsTest, ModeIsCutAtFourteenCharacters) {
  platform::WriteTextFile("destin.txt", "runs\nnon-repeatable but longer\n");
  // "non-repeatable" is exactly 14 characters long, so the longer line still ends up as the full
  // mode name.
  storage::LoadRunOptions(true);
  EXPECT_EQ(st.randomMode, "non-repeatable");
}

TEST_F(RunOptionsTest, TheDirectoryLineLosesItsByteOrderMarkAndMustFitItsPlace) {
  // 255 bytes is the longest directory accepted. The three bytes of the mark are removed before
  // measuring, so a marked line of 258 bytes still fits, while 256 plain ones are refused.
  const std::string longest(255, 'd');
  const struct {
    std::string file;
    bool refused;  // with 106
    std::string directory;
  } cases[] = {
      {"\xEF\xBB\xBFruns\nrepeatable\n", false, "runs"},  // "UTF-8 with BOM" from an editor
      {"\xEF\xBB\xBF\nrepeatable\n", false, ""},
      {"ru\xEF\xBB\xBFns\nrepeatable\n", false, "ru\xEF\xBB\xBFns"},  // only a mark in front
      {longest + "\r\nrepeatable\n", false, longest},
      {"\xEF\xBB\xBF" + longest + "\nrepeatable\n", false, longest},
      {longest + "d\nrepeatable\n", true, ""},
      {longest + "d", true, ""},
  };
  for (const auto& c : cases) {
    platform::WriteTextFile("destin.txt", c.file);
    // After a refusal this text must still be there, which shows that the length is checked before
    // anything is stored.
    st.saveDirectory = "before";
    if (c.refused) {
      EXPECT_EQ(testing_support::ErrorCodeOf([] { ReadRunOptions(); }),
                platform::kInvalidNumericFormat)
          << c.file.size();
      EXPECT_EQ(st.saveDirectory, "before");
    } else {
      ReadRunOptions();
      EXPECT_EQ(st.saveDirectory, c.directory) << c.file.size();
      EXPECT_EQ(st.randomMode, "repeatable");
    }
  }
}

TEST_F(RunOptionsTest, MissingFilesAreErrorTwo) {
  for (const char* missing : {"destin.txt", "parmfile.txt", "histhis.bin"}) {
    // All three files are written anew in each round, because the round before has removed one of
    // them and would otherwise cause the error itself.
    platform::WriteTextFile("destin.txt", "runs\nrepeatable\n");
    WriteParameters(lines_);
    WriteBaseHistory();
    platform::RemoveFile(missing);
    EXPECT_EQ(testing_support::ErrorCodeOf([] { storage::LoadRunOptions(false); }),
              platform::kFileNotFound)
        << missing;
  }
}

}  // namespace
}  // namespace dynamics
