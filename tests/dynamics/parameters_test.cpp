#include "dynamics/parameters.h"

#include <gtest/gtest.h>

#include <string>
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

std::string Label(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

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
    ResetParameters();
    model::Reset();
    testing_support::WriteTextResources();
    screen::LoadTextResources();
    lines_ = ParameterLines();
    ASSERT_EQ(lines_.size(), 142u);
  }
  void TearDown() override {
    storage::Reset();
    screen::Reset();
    ResetParameters();
    model::Reset();
    platform::OverrideDate(std::nullopt);
    platform::OverrideTime(std::nullopt);
  }
  // Line n of the layout, counted from 1.
  std::string& Line(int n) { return lines_[n - 1]; }

  testing_support::ScratchWorkDir dir_;
  std::vector<std::string> lines_;
};

TEST_F(ParametersTest, EveryLineLandsWhereTheLayoutSays) {
  WriteParameters(lines_);
  LoadParameters();
  const struct {
    const char* what;
    double actual, expected;
  } cases[] = {
      {"prodScale[0][1]", prodScale[0][1], 110},
      {"prodScale[2][3]", prodScale[2][3], 132},
      {"naturalElasticity[1][2]", naturalElasticity[1][2], 221},
      {"areaElasticity[0][3]", areaElasticity[0][3], 330},
      {"inputElasticity[2][1]", inputElasticity[2][1], 412},
      {"inputBase[1][3]", inputBase[1][3], 531},
      {"naturalInput[1]", model::st.state[0].naturalInput[1], 1.5},
      {"naturalInput[3]", model::st.state[0].naturalInput[3], 3.5},
      {"saleShareBase[2]", saleShareBase[2], 0.2},
      {"saleShareSlope[3]", saleShareSlope[3], 0.03},
      {"populationGrowth[0]", populationGrowth[0], 0.01},
      {"migrationRate[7]", migrationRate[7], 0.008},
      {"householdSize[4]", householdSize[4], 6},
      {"stockLossRate", stockLossRate, 0.05},
      {"transferRate[0]", transferRate[0], 10},
      {"incomeShare[5]", incomeShare[5], 25},
      {"priceResponse[7]", priceResponse[7], 37},
      {"purchaseShareBase[1]", purchaseShareBase[1], 41},
      {"purchaseShareSlope[6]", purchaseShareSlope[6], 56},
      {"valueFactor[2]", valueFactor[2], 3.5},
      {"groupParam[0]", groupParam[0], 100},
      {"groupParam[12]", groupParam[12], 112},
      {"commonParam", commonParam, 900},
      {"energyContent[0]", energyContent[0], 4000},
      {"energyContent[1]", energyContent[1], 3500},
      {"energyContent[2]", energyContent[2], 1200},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
  for (int s = 0; s < 13; ++s) EXPECT_EQ(groupLag[s], s % 5) << s;
  EXPECT_EQ(groupNames[0], "Group name number 0 long");  // 24 characters kept
  EXPECT_EQ(groupNames[7], "Group name number 7 long");
  EXPECT_EQ(regionNames[2], "Regio");  // cut at 5
  EXPECT_EQ(goodNames[1], "Good 1");
  EXPECT_EQ(indicatorNames[9], "Indicator 9");
}

TEST_F(ParametersTest, SecondAndThirdIncomeElasticitiesAreGoodsTwoAndOne) {
  WriteParameters(lines_);
  LoadParameters();
  for (int k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(incomeElasticity[0][k], 1 + 0.1 * k);
    EXPECT_DOUBLE_EQ(incomeElasticity[2][k], 2 + 0.1 * k);
    EXPECT_DOUBLE_EQ(incomeElasticity[1][k], 3 + 0.1 * k);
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
    EXPECT_EQ(areaCost, c.areaCost) << "line " << c.line;
  }
}

TEST_F(ParametersTest, NumbersInAnyNotationAndSpacingReadAlike) {
  for (const char* two : {"2", "2.0", "2E0", "  2", "\t 2.000e+00"}) {
    lines_ = ParameterLines();
    Line(54) = Label("stock loss", 24) + two;
    Line(120) = Label("value factors", 24) + "1.5    " + two + "      3.5  comment";
    WriteParameters(lines_);
    LoadParameters();
    EXPECT_EQ(stockLossRate, 2) << two;
    EXPECT_EQ(valueFactor[1], 2) << two;
    EXPECT_EQ(valueFactor[2], 3.5) << two;
  }
}

TEST_F(ParametersTest, NarrowLabelSwallowsTheStartOfTheNumber) {
  Line(54) = "stock loss    12345678901.25";  // the 24-character label ends inside the number
  WriteParameters(lines_);
  LoadParameters();
  EXPECT_DOUBLE_EQ(stockLossRate, 1.25);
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
    if (c.line == 130) lines[129] = Label("statistics group 7", 39) + "107 lag (years) 70000";
    if (c.line < 0) lines.resize(lines.size() + c.line);
    if (c.line == 0) {
      platform::RemoveFile("parmfile.txt");
    } else {
      WriteParameters(lines);
    }
    EXPECT_EQ(testing_support::ErrorCodeOf([] { LoadParameters(); }), c.code) << c.what;
    EXPECT_EQ(transferRate[0], 10) << c.what;
    EXPECT_EQ(stockLossRate, 0.05) << c.what;
    EXPECT_EQ(model::st.state[0].naturalInput[1], 1.5) << c.what;
  }
}

// destin.txt, and the generator as each run mode leaves it after start-up over an empty base
// history.
class RunOptionsTest : public ParametersTest {
 protected:
  void SetUp() override {
    ParametersTest::SetUp();
    WriteParameters(lines_);
    platform::WriteTextFile("histhis.bin", "");  // an empty base history
    statistics::AllocateTableText();
    platform::OverrideTime(platform::Time{10, 20, 30, 40});
    platform::OverrideDate(platform::Date{2024, 5, 1, 3});
  }
};

TEST_F(RunOptionsTest, ReadsDirectoryAndModeAndEverythingBehind) {
  platform::WriteTextFile("destin.txt", "runs  \nrepeatable\n");
  storage::LoadRunOptions(false);
  EXPECT_EQ(saveDirectory, "runs  ");  // trailing blanks kept
  EXPECT_EQ(randomMode, "repeatable");
  EXPECT_EQ(stockLossRate, 0.05);
  EXPECT_TRUE(platform::FileExists("histout.bin"));
  EXPECT_EQ(platform::ReadBinaryFile("histout.bin").size(), 0u);
}

TEST_F(RunOptionsTest, OnlyNonRepeatableSeedsFromTheClock) {
  const uint32_t clock = (30u << 24) | (40u << 16) | (10u << 8) | 20u;
  const struct {
    const char* mode;
    uint32_t seed;
  } cases[] = {
      {"non-repeatable", clock * 134775813u + 1u},  // seeded and one uniform drawn, twice
      {"repeatable", 4242},
      {"Non-repeatable", 4242},
      {"", 4242},
  };
  for (const auto& c : cases) {
    platform::WriteTextFile("destin.txt", std::string("runs\n") + c.mode + "\n");
    randomSeed = 4242;
    storage::LoadRunOptions(false);
    EXPECT_EQ(randomSeed, c.seed) << c.mode;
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
    screen::st.visualBellAlways = !c.visual;
    storage::LoadRunOptions(true);
    EXPECT_EQ(screen::st.visualBellAlways, c.visual) << c.file;
    EXPECT_EQ(randomMode, "repeatable");
  }
  screen::st.visualBellAlways = false;
}

TEST_F(RunOptionsTest, ModeIsCutAtFourteenCharacters) {
  platform::WriteTextFile("destin.txt", "runs\nnon-repeatable but longer\n");
  storage::LoadRunOptions(true);
  EXPECT_EQ(randomMode, "non-repeatable");
}

TEST_F(RunOptionsTest, MissingFilesAreErrorTwo) {
  for (const char* missing : {"destin.txt", "parmfile.txt", "histhis.bin"}) {
    platform::WriteTextFile("destin.txt", "runs\nrepeatable\n");
    WriteParameters(lines_);
    platform::WriteTextFile("histhis.bin", "");  // an empty base history
    platform::RemoveFile(missing);
    EXPECT_EQ(testing_support::ErrorCodeOf([] { storage::LoadRunOptions(false); }),
              platform::kFileNotFound)
        << missing;
  }
}

}  // namespace
}  // namespace dynamics
