#include "dynamics/parameters.h"

#include <string>
#include <string_view>

#include "dynamics/random.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "screen/screen.h"
#include "screen/text_resources.h"

namespace dynamics {

namespace {

constexpr const char* kRunOptionsFile = "destin.txt";
constexpr const char* kVisualBell = "visual bell";
constexpr int kRunDirectoryPlace = 255;  // the characters of the run directory's name
constexpr const char* kParameterFile = "parmfile.txt";

// What the data lines of a run stand for, one line each.
enum class Rows { kOne, kProducers, kGroups, kGoods, kStatisticsGroups };

// One number of a data line: the field it fills, the good it is of when the field is by good
// (or the element of a vector written across one line), and the width of a label read in
// front of it.
struct Number {
  int field;
  int good = -1;
  int label = 0;
};

// A run of data lines: `skipped` free lines before it, then for each row a label of `label`,
// the numbers in order, and a skip to the next line.
struct LineRun {
  int skipped;
  int label;
  Rows rows;
  Number numbers[3];
  int count;
};

// The field of this name; a name not in the list stops the compile, as kLayout is constexpr.
constexpr int Field(const char* name) {
  const int index = CoefficientFieldIndex(name);
  if (index < 0) throw "no such coefficient";
  return index;
}

// Data lines with one number for each named field.
constexpr LineRun Numbers(int skipped, int label, Rows rows, const char* a, const char* b = nullptr,
                          const char* c = nullptr) {
  LineRun run{skipped, label, rows, {{Field(a)}}, 1};
  if (b != nullptr) run.numbers[run.count++] = {Field(b)};
  if (c != nullptr) run.numbers[run.count++] = {Field(c)};
  return run;
}
// Data lines with three numbers of one field, for the goods in the order given.
constexpr LineRun Goods(int skipped, int label, Rows rows, const char* name, int first, int second,
                        int third) {
  return {
      skipped, label, rows, {{Field(name), first}, {Field(name), second}, {Field(name), third}}, 3};
}
// A coefficient block: two header lines, the rows of producing groups 1..3 (one number per
// good) and a trailer line. The trailer and the headers of the next block are its free lines.
constexpr LineRun Block(int skipped, const char* name) {
  return Goods(skipped, 24, Rows::kProducers, name, 0, 1, 2);
}

// The 142 lines of parmfile.txt, in order.
constexpr LineRun kLayout[] = {
    Block(2, "prodScale"),          // lines 1-6
    Block(3, "naturalElasticity"),  // 7-12
    Block(3, "areaElasticity"),     // 13-18
    Block(3, "inputElasticity"),    // 19-24
    Block(3, "inputBase"),          // 25-30
    // Lines 33-35: every line writes areaCost, so the value of line 35 is the one kept.
    Numbers(3, 24, Rows::kProducers, "naturalInput", "areaCost"),
    Numbers(3, 24, Rows::kProducers, "saleShareBase", "saleShareSlope"),                  // 39-41
    Numbers(3, 24, Rows::kGroups, "populationGrowth", "migrationRate", "householdSize"),  // 45-52
    Numbers(1, 24, Rows::kOne, "stockLossRate"),                                          // 54
    Numbers(4, 13, Rows::kGroups, "transferRate"),                                        // 59-66
    Numbers(2, 13, Rows::kGroups, "incomeShare"),                                         // 69-76
    Numbers(2, 13, Rows::kGroups, "priceResponse"),                                       // 79-86
    // Lines 90-97: the second number is the elasticity of good 2, the third that of good 1.
    Goods(3, 13, Rows::kGroups, "incomeElasticity", 0, 2, 1),
    Numbers(2, 13, Rows::kGroups, "purchaseShareBase"),   // 100-107
    Numbers(2, 13, Rows::kGroups, "purchaseShareSlope"),  // 110-117
    Goods(2, 24, Rows::kOne, "valueFactor", 0, 1, 2),     // 120
    // Lines 123-135: the 13-character label starts right behind the number and swallows the
    // 13 characters in front of the lag.
    {2, 39, Rows::kStatisticsGroups, {{Field("groupParam")}, {Field("groupLag"), -1, 13}}, 2},
    Numbers(1, 39, Rows::kOne, "commonParam"),     // 137
    Numbers(2, 0, Rows::kGoods, "energyContent"),  // 140-142
};

struct RowRange {
  int first, last;
};
constexpr RowRange RangeOf(Rows rows) {
  switch (rows) {
    case Rows::kOne:
      return {-1, -1};
    case Rows::kProducers:
      return {1, 3};
    case Rows::kGroups:
      return {0, model::kGroups - 1};
    case Rows::kGoods:
      return {0, model::kGoods - 1};
    case Rows::kStatisticsGroups:
      return {0, model::kStatisticsGroups - 1};
  }
  return {-1, -1};
}

// Reads one number of row `row` into its element.
void ReadNumber(platform::TextFile& file, Coefficients& c, const Number& number, int row) {
  const CoefficientField& field = kCoefficientFields[number.field];
  platform::SkipLabel(file, number.label);
  if (field.shape == CoefficientShape::kLagStatisticsGroup) {
    IntegerOf(c, field, row) = platform::ReadInteger16(file);
    return;
  }
  const bool vector = ElementsOf(field.shape).indexFirst >= 0;
  const bool byGood = ElementsOf(field.shape).goodFirst >= 0;
  const int m = byGood ? number.good : -1;
  const int i = !vector ? -1 : number.good >= 0 && !byGood ? number.good : row;
  RealOf(c, field, m, i) = platform::ReadReal(file);
}

Coefficients ReadParameterFile() {
  Coefficients c;
  platform::TextFile file;
  platform::OpenTextRead(file, platform::ShippedFile(kParameterFile));
  for (const LineRun& run : kLayout) {
    for (int i = 0; i < run.skipped; ++i) platform::SkipLine(file);
    const RowRange rows = RangeOf(run.rows);
    for (int row = rows.first; row <= rows.last; ++row) {
      platform::SkipLabel(file, run.label);
      for (int n = 0; n < run.count; ++n) ReadNumber(file, c, run.numbers[n], row);
      platform::SkipLine(file);
    }
  }
  platform::CloseText(file);
  return c;
}

}  // namespace

void LoadParameters() {
  // Heading records 346..369 label the categories of the charts and tables.
  decltype(State::groupNames) groups{};
  decltype(State::regionNames) regions{};
  decltype(State::goodNames) goods{};
  decltype(State::indicatorNames) indicators{};
  for (int k = 0; k < 8; ++k) groups[k] = screen::HeadingText(346 + k).view();
  for (int g = 0; g < 3; ++g) regions[g] = screen::HeadingText(354 + g).view();
  for (int m = 0; m < 3; ++m) goods[m] = screen::HeadingText(357 + m).view();
  for (int i = 0; i < 10; ++i) indicators[i] = screen::HeadingText(360 + i).view();

  const Coefficients coefficients = ReadParameterFile();

  st.groupNames = groups;
  st.regionNames = regions;
  st.goodNames = goods;
  st.indicatorNames = indicators;
  st.coefficients = coefficients;
  // The file's natural input is in force until the first year or replay overwrites it.
  for (int k = 1; k <= 3; ++k) model::st.state[0].naturalInput[k] = coefficients.naturalInput[k];
}

uint32_t ClassKeyOfLine(std::string_view line) {
  constexpr std::string_view kWord = "class";
  if (line.substr(0, kWord.size()) != kWord) return 0;
  line.remove_prefix(kWord.size());
  if (line.empty() || line.front() != ' ') return 0;
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty() || line.size() > 10) return 0;
  uint64_t key = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return 0;
    key = key * 10 + static_cast<uint64_t>(c - '0');
  }
  return key >= 1 && key <= 0xFFFFFFFFu ? static_cast<uint32_t>(key) : 0;
}

void ReadRunOptions() {
  platform::TextFile file;
  platform::OpenTextRead(file, platform::ShippedFile(kRunOptionsFile));
  // A file saved by an editor as "UTF-8 with BOM": the mark is no part of the directory.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (std::string_view(file.content).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    file.position = kByteOrderMark.size();
  }
  const std::string directory = platform::ReadLabel(file, kRunDirectoryPlace);
  // A longer line would name another directory than the one written.
  if (!platform::TextEoln(file)) {
    platform::RaiseRuntimeError(platform::kInvalidNumericFormat,
                                platform::ShippedFile(kRunOptionsFile));
  }
  platform::SkipLine(file);
  const std::string line2 = platform::ReadLabel(file, 255);
  const std::string mode = line2.substr(0, 14);
  platform::SkipLine(file);
  // Line 3, which older files lack: "visual bell" flashes the status line instead of beeping.
  const std::string bell = platform::ReadLabel(file, 14);
  platform::CloseText(file);
  screen::st.visualBellAlways = bell == kVisualBell;

  st.saveDirectory = directory;
  st.randomMode = mode;
  st.classKey = 0;
  if (const uint32_t key = ClassKeyOfLine(line2); key != 0) {
    st.randomMode = kClassMode;
    st.classKey = key;
  }
  if (st.randomMode == "non-repeatable") {
    SeedFromClock();
    NextUniform();
  }
}

}  // namespace dynamics
