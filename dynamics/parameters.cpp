#include "dynamics/parameters.h"

#include <string>

#include "dynamics/random.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "screen/screen.h"
#include "screen/text_resources.h"

namespace dynamics {

platform::FixedString<255> saveDirectory;
platform::FixedString<14> randomMode;

platform::Array<platform::FixedString<24>, 0, 7> groupNames{};
platform::Array<platform::FixedString<5>, 0, 2> regionNames{};
platform::Array<platform::FixedString<10>, 0, 2> goodNames{};
platform::Array<platform::FixedString<24>, 0, 9> indicatorNames{};

GoodByGroup prodScale{};
GoodByGroup naturalElasticity{};
GoodByGroup areaElasticity{};
GoodByGroup inputElasticity{};
GoodByGroup inputBase{};
double areaCost = 0;
PerGroup saleShareBase{};
PerGroup saleShareSlope{};
PerGroup populationGrowth{};
PerGroup migrationRate{};
PerGroup householdSize{};
double stockLossRate = 0;
PerGroup transferRate{};
PerGroup incomeShare{};
PerGroup priceResponse{};
GoodByGroup incomeElasticity{};
PerGroup purchaseShareBase{};
PerGroup purchaseShareSlope{};
PerGood valueFactor{};
platform::Array<double, 0, 12> groupParam{};
platform::Array<int16_t, 0, 12> groupLag{};
double commonParam = 0;
PerGood energyContent{};

namespace {

constexpr const char* kRunOptionsFile = "destin.txt";
constexpr const char* kVisualBell = "visual bell";
constexpr const char* kParameterFile = "parmfile.txt";

// Everything parmfile.txt sets, read in full before any of it is put in force.
struct Coefficients {
  GoodByGroup prodScale{};
  GoodByGroup naturalElasticity{};
  GoodByGroup areaElasticity{};
  GoodByGroup inputElasticity{};
  GoodByGroup inputBase{};
  PerGroup naturalInput{};
  double areaCost = 0;
  PerGroup saleShareBase{};
  PerGroup saleShareSlope{};
  PerGroup populationGrowth{};
  PerGroup migrationRate{};
  PerGroup householdSize{};
  double stockLossRate = 0;
  PerGroup transferRate{};
  PerGroup incomeShare{};
  PerGroup priceResponse{};
  GoodByGroup incomeElasticity{};
  PerGroup purchaseShareBase{};
  PerGroup purchaseShareSlope{};
  PerGood valueFactor{};
  platform::Array<double, 0, 12> groupParam{};
  platform::Array<int16_t, 0, 12> groupLag{};
  double commonParam = 0;
  PerGood energyContent{};
};

void SkipLines(platform::TextFile& file, int count) {
  for (int i = 0; i < count; ++i) platform::SkipLine(file);
}

// Two header lines, the rows of producing groups 1..3 (one number per good), a trailer line.
void ReadCoefficientBlock(platform::TextFile& file, GoodByGroup& target) {
  for (int header = 0; header < 2; ++header) {
    platform::SkipLabel(file, 24);
    platform::SkipLine(file);
  }
  for (int k = 1; k <= 3; ++k) {
    platform::SkipLabel(file, 24);
    for (int m = 0; m < model::kGoods; ++m) target[m][k] = platform::ReadReal(file);
    platform::SkipLine(file);
  }
  platform::SkipLabel(file, 24);
  platform::SkipLine(file);
}

// Eight lines, one per household group: a label of `width`, then one number.
void ReadGroupColumn(platform::TextFile& file, int width, PerGroup& target) {
  for (int k = 0; k < model::kGroups; ++k) {
    platform::SkipLabel(file, width);
    target[k] = platform::ReadReal(file);
    platform::SkipLine(file);
  }
}

Coefficients ReadParameterFile() {
  Coefficients c;
  platform::TextFile file;
  platform::OpenTextRead(file, kParameterFile);
  ReadCoefficientBlock(file, c.prodScale);          // lines 1-6
  ReadCoefficientBlock(file, c.naturalElasticity);  // 7-12
  ReadCoefficientBlock(file, c.areaElasticity);     // 13-18
  ReadCoefficientBlock(file, c.inputElasticity);    // 19-24
  ReadCoefficientBlock(file, c.inputBase);          // 25-30
  SkipLines(file, 2);
  // Lines 33-35: every line writes areaCost, so the value of line 35 is the one kept.
  for (int k = 1; k <= 3; ++k) {
    platform::SkipLabel(file, 24);
    c.naturalInput[k] = platform::ReadReal(file);
    c.areaCost = platform::ReadReal(file);
    platform::SkipLine(file);
  }
  SkipLines(file, 3);
  for (int k = 1; k <= 3; ++k) {  // 39-41
    platform::SkipLabel(file, 24);
    c.saleShareBase[k] = platform::ReadReal(file);
    c.saleShareSlope[k] = platform::ReadReal(file);
    platform::SkipLine(file);
  }
  SkipLines(file, 3);
  for (int k = 0; k < model::kGroups; ++k) {  // 45-52
    platform::SkipLabel(file, 24);
    c.populationGrowth[k] = platform::ReadReal(file);
    c.migrationRate[k] = platform::ReadReal(file);
    c.householdSize[k] = platform::ReadReal(file);
    platform::SkipLine(file);
  }
  SkipLines(file, 1);
  platform::SkipLabel(file, 24);  // 54
  c.stockLossRate = platform::ReadReal(file);
  platform::SkipLine(file);
  SkipLines(file, 4);
  ReadGroupColumn(file, 13, c.transferRate);  // 59-66
  SkipLines(file, 2);
  ReadGroupColumn(file, 13, c.incomeShare);  // 69-76
  SkipLines(file, 2);
  ReadGroupColumn(file, 13, c.priceResponse);  // 79-86
  SkipLines(file, 3);
  // Lines 90-97: the second number is the elasticity of good 2, the third that of good 1.
  for (int k = 0; k < model::kGroups; ++k) {
    platform::SkipLabel(file, 13);
    c.incomeElasticity[0][k] = platform::ReadReal(file);
    c.incomeElasticity[2][k] = platform::ReadReal(file);
    c.incomeElasticity[1][k] = platform::ReadReal(file);
    platform::SkipLine(file);
  }
  SkipLines(file, 2);
  ReadGroupColumn(file, 13, c.purchaseShareBase);  // 100-107
  SkipLines(file, 2);
  ReadGroupColumn(file, 13, c.purchaseShareSlope);  // 110-117
  SkipLines(file, 2);
  platform::SkipLabel(file, 24);  // 120
  for (int m = 0; m < model::kGoods; ++m) c.valueFactor[m] = platform::ReadReal(file);
  platform::SkipLine(file);
  SkipLines(file, 2);
  // Lines 123-135: the 13-character label starts right behind the number and swallows the 13
  // characters in front of the lag.
  for (int s = 0; s < model::kStatisticsGroups; ++s) {
    platform::SkipLabel(file, 39);
    c.groupParam[s] = platform::ReadReal(file);
    platform::SkipLabel(file, 13);
    c.groupLag[s] = platform::ReadInteger16(file);
    platform::SkipLine(file);
  }
  SkipLines(file, 1);
  platform::SkipLabel(file, 39);  // 137
  c.commonParam = platform::ReadReal(file);
  platform::SkipLine(file);
  SkipLines(file, 2);
  for (int m = 0; m < model::kGoods; ++m) {  // 140-142
    c.energyContent[m] = platform::ReadReal(file);
    platform::SkipLine(file);
  }
  platform::CloseText(file);
  return c;
}

void PutInForce(const Coefficients& c) {
  prodScale = c.prodScale;
  naturalElasticity = c.naturalElasticity;
  areaElasticity = c.areaElasticity;
  inputElasticity = c.inputElasticity;
  inputBase = c.inputBase;
  areaCost = c.areaCost;
  for (int k = 1; k <= 3; ++k) {
    saleShareBase[k] = c.saleShareBase[k];
    saleShareSlope[k] = c.saleShareSlope[k];
  }
  populationGrowth = c.populationGrowth;
  migrationRate = c.migrationRate;
  householdSize = c.householdSize;
  stockLossRate = c.stockLossRate;
  transferRate = c.transferRate;
  incomeShare = c.incomeShare;
  priceResponse = c.priceResponse;
  incomeElasticity = c.incomeElasticity;
  purchaseShareBase = c.purchaseShareBase;
  purchaseShareSlope = c.purchaseShareSlope;
  valueFactor = c.valueFactor;
  groupParam = c.groupParam;
  groupLag = c.groupLag;
  commonParam = c.commonParam;
  energyContent = c.energyContent;
}

}  // namespace

void LoadParameters() {
  // Heading records 346..369 label the categories of the charts and tables.
  platform::Array<platform::FixedString<24>, 0, 7> groups{};
  platform::Array<platform::FixedString<5>, 0, 2> regions{};
  platform::Array<platform::FixedString<10>, 0, 2> goods{};
  platform::Array<platform::FixedString<24>, 0, 9> indicators{};
  for (int k = 0; k < 8; ++k) groups[k] = screen::HeadingText(346 + k).view();
  for (int g = 0; g < 3; ++g) regions[g] = screen::HeadingText(354 + g).view();
  for (int m = 0; m < 3; ++m) goods[m] = screen::HeadingText(357 + m).view();
  for (int i = 0; i < 10; ++i) indicators[i] = screen::HeadingText(360 + i).view();

  const Coefficients coefficients = ReadParameterFile();

  groupNames = groups;
  regionNames = regions;
  goodNames = goods;
  indicatorNames = indicators;
  PutInForce(coefficients);
  // The file's natural input is in force until the first year or replay overwrites it.
  for (int k = 1; k <= 3; ++k) model::st.state[0].naturalInput[k] = coefficients.naturalInput[k];
}

void ReadRunOptions() {
  platform::TextFile file;
  platform::OpenTextRead(file, kRunOptionsFile);
  const std::string directory = platform::ReadLabel(file, 255);
  platform::SkipLine(file);
  const std::string mode = platform::ReadLabel(file, 14);
  platform::SkipLine(file);
  // Line 3, which older files lack: "visual bell" flashes the status line instead of beeping.
  const std::string bell = platform::ReadLabel(file, 14);
  platform::CloseText(file);
  screen::st.visualBellAlways = bell == kVisualBell;

  saveDirectory = directory;
  randomMode = mode;
  if (randomMode == "non-repeatable") {
    SeedFromClock();
    NextUniform();
  }
}

void ResetParameters() {
  saveDirectory = "";
  screen::st.visualBellAlways = false;
  randomMode = "";
  for (auto& name : groupNames) name = "";
  for (auto& name : regionNames) name = "";
  for (auto& name : goodNames) name = "";
  for (auto& name : indicatorNames) name = "";
  PutInForce(Coefficients{});
  saleShareBase.Fill(0);
  saleShareSlope.Fill(0);
}

}  // namespace dynamics
