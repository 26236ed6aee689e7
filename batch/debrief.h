// The debrief of a run for a class: what the statistical office published beside what was
// true, the decisions and statistics bought each year, the main indicators and how they moved
// against the base history's last year, and (with several seeds or several saved runs) what was
// luck and what was policy. Collected while korandel-sim plays, written as one self-contained
// HTML page and as CSV files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dynamics/decisions.h"
#include "model/state.h"
#include "statistics/tables.h"
#include "storage/year_record.h"

namespace batch {

// ---- The main indicators ----
// Nutrition shortfall A of the eight household groups (percent of the group), the budget
// balance, government cash, foreign reserves, and the market prices of maize and cassava in the
// three regions: one value each per year, read from the state after the year.
inline constexpr int kIndicatorCount = 17;
using Indicators = std::array<double, kIndicatorCount>;

// Indicators that are charted together.
struct IndicatorFamily {
  const char* title;
  const char* chartTitle;  // short enough for the title of a chart
  const char* unit;
  int first;  // its first indicator
  int count;
};
inline constexpr int kIndicatorFamilyCount = 6;
const IndicatorFamily& IndicatorFamilyAt(int f);
int FamilyOfIndicator(int i);

// The CSV name of indicator i, for example nutritionShortfallA[3] or marketPrice[0][2].
std::string IndicatorKey(int i);
// Its name within its family (a group or region name, or the item) and with the family.
std::string IndicatorShortName(int i);
std::string IndicatorName(int i);
// +1 when more is better, -1 when less is better, 0 when neither (prices: buyers and farmers
// see them differently).
int IndicatorSense(int i);
Indicators IndicatorsOf(const model::Slice& slice);

// ---- What a run did ----
// One row of a table as it was published, with its true twin (the same cells computed from the
// true state at the same lag, with no measurement error).
struct PublishedRow {
  int table = 0;
  int lag = 0;
  uint16_t publishedIn = 0;        // the year being played when the row was published
  std::string label;               // the row's year label
  std::vector<std::string> cells;  // as the row shows them
  statistics::RowCells published;  // the same before formatting, measurement errors included
  statistics::RowCells truth;
};

struct PlayedYear {
  uint16_t year = 0;
  std::vector<int> bought;   // statistics groups requested for this year
  std::vector<int> refused;  // groups the information budget could not pay
  double spent = 0;          // this year's cost of statistics
  double budgetLeft = 0;     // what is left of the five-year budget after the requests
  dynamics::GridValues first{};
  dynamics::GridValues second{};  // as played: stock-refused rows 0, row 9 the stock left
  int refusedRows = 0;
  Indicators indicators{};
  // A year read back from a saved run's records: the statistics are those published from it,
  // the money of the information budget is not known.
  bool fromRecords = false;
};

struct RunLog {
  std::string startedFrom = "the base history";
  std::string randomMode;  // as destin.txt gives it, or "seed K"
  uint16_t baseYear = 0;   // the last year before the first played one
  Indicators base{};
  std::string baseWhat = "the base history's last year";
  std::vector<PlayedYear> years;
  std::vector<PublishedRow> rows;
  std::string ending;  // empty, or why the run stopped early
};

// After start-up (or a load): the year and indicators the run starts from.
void BeginRunLog(RunLog& log);
// After a publication pass: the rows it wrote, each with its true twin.
void LogPublication(RunLog& log, uint16_t year);
// This year's statistics spending and the budget left, from the information-settings grids.
void ReadStatisticsMoney(PlayedYear& year);

// ---- Several saved runs ----
struct ComparedRun {
  std::string name;
  int yearsPlayed = 0;
  uint16_t lastYear = 0;
  double statisticsSpent = 0;
  Indicators last{};
  std::vector<uint16_t> yearOf;  // the years of its records, oldest first
  std::vector<Indicators> history;
};

// ---- Runs read back from their year records ----
model::Slice SliceOfRecord(const storage::YearRecord& record);
uint16_t YearOfRecord(const storage::YearRecord& record);
// The statistics groups published in the year of each record, from the tables that got a row:
// the second-stage tables from the record's table switches, the first-stage-only groups
// (rainfall, harvest forecast, cotton purchases) from the rows the tables hold now.
std::vector<std::vector<int>> GroupsPublished(const std::vector<storage::YearRecord>& records);
// The years of a run that a saved run holds (its records, oldest first) into the log:
// decisions, indicators and the statistics bought as far as their publications show; then the
// rows the tables hold now that were published in those years, each with its true twin rebuilt
// from the records (a row that needs a year before the first record is left out; its published
// figures are the rounded ones the row shows).
void LogRecordedYears(RunLog& log, const std::vector<storage::YearRecord>& records);
// A saved run's line of --compare: its records of played years, oldest first; the statistics
// spent are the prices of what was published during the run.
ComparedRun CompareOfRecords(const std::string& name,
                             const std::vector<storage::YearRecord>& records);

// The files of a saved run, read and checked whole: its dump and its year records.
struct SavedRunFiles {
  std::string name;
  std::vector<uint8_t> dump;
  std::vector<storage::YearRecord> records;
};
// Reads the saved run NAME of the run directory and checks its records and the dump's size;
// false with `error` naming the run and the fault when a file is missing or damaged. Nothing of
// the game is changed, and the game need not have started.
bool ReadSavedRunFiles(const std::string& name, SavedRunFiles& files, std::string& error);
// The check of the dump's contents (every text within its slot, every count in its range),
// once the game has started; false with `error` when it is damaged.
bool CheckSavedRunDump(const SavedRunFiles& files, std::string& error);
// The records of the years a saved run played: its record file less the snapshot of the state
// that closes it, and of a year recorded twice (a run loaded and saved again) the later record.
std::vector<storage::YearRecord> PlayedRecords(const std::vector<storage::YearRecord>& records);
// The line of --compare of a saved run. Its dump is put in place while its tables are read,
// and the live run's is put back after.
ComparedRun CompareOfSavedRun(const SavedRunFiles& files);

// Tables whose figures are published exactly (no measurement error).
bool TableIsExact(int t);
// The label of cell i of table t, from its heading lines (for example "Maize N.farm").
std::string CellLabel(int t, int i);
// The error of cell i of a row: the published figure (before rounding) against the true one,
// in percent of the true one; false when the true figure is 0.
bool CellError(const PublishedRow& row, int i, double& percent);

// ---- Several seeds ----
// The indicators of one run per seed, year by year, and where it stopped.
struct SeedRun {
  long seed = 0;
  std::vector<Indicators> years;  // the years it played
  std::vector<int> refusedRows;   // per played year
  std::string failure;            // empty, or why it stopped before the last year
  uint16_t failedYear = 0;
};

struct SeedBands {
  std::vector<uint16_t> years;
  std::vector<int> played;   // seeds that played the year
  std::vector<int> failed;   // seeds that stopped at the year
  std::vector<int> refused;  // seeds with stock-refused rows in the year
  std::vector<Indicators> p05, p50, p95;
};

// The q-quantile (0..1) of values, interpolated between the closest ranks; the values are
// put in another order in place. 0 when there are none.
double Quantile(std::vector<double>& values, double q);
// The 5, 50 and 95 % quantiles over the seeds, year by year, for `years` played years after
// `firstYear`.
SeedBands BandsOf(const std::vector<SeedRun>& runs, uint16_t firstYear, int years);

// ---- Output ----
struct DebriefInput {
  const RunLog* run = nullptr;       // always
  const SeedBands* bands = nullptr;  // with --seeds
  const std::vector<SeedRun>* seeds = nullptr;
  const std::vector<ComparedRun>* compared = nullptr;  // with --compare
};

// The page: self-contained HTML, no script, images as data: URIs.
std::string DebriefHtml(const DebriefInput& input);
// The same content as CSV files: name and text of each.
std::vector<std::pair<std::string, std::string>> DebriefCsv(const DebriefInput& input);
// The quantile file of --seeds and the file of every seed's values.
std::string SeedBandsCsv(const SeedBands& bands);
std::string SeedValuesCsv(const std::vector<SeedRun>& runs, uint16_t firstYear, int years);
std::string CompareCsv(const std::vector<ComparedRun>& runs);

// A number in its shortest exact form, as the state file writes it.
std::string ExactNumber(double value);

}  // namespace batch
