// korandel-sim: plays years of the game without a screen, for comparing policies.
//
// Run in a game directory. It loads the same files as the game, replays the base history and
// plays years, writing histout.bin exactly as the game does; see Usage() for the options.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/sim_run.h"
#include "charts/table_charts.h"
#include "dynamics/decisions.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "shell/state.h"
#include "shell/year_run.h"
#include "storage/history.h"
#include "storage/saved_runs.h"

namespace {

// Exit codes besides the run-time error numbers.
constexpr int kBadArguments = 64;  // a bad command line or decisions file; nothing written
constexpr int kYearNotSolved =
    shell::kUnsolvedYearExit;     // the markets of a year could not be solved
constexpr int kYearRefused = 10;  // the game would refuse a year's run; the years before kept

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: korandel-sim [--years N] [--decisions FILE] [--state FILE]\n"
               "                    [--buy all|none|LIST] [--tables FILE] [--tables-csv FILE]\n"
               "                    [--fit-stock] [--chart T --png FILE [--pie]]\n"
               "                    [--load NAME] [--save NAME]\n"
               "\n"
               "Run in a game directory (HEADFIL1.TXT, HELPFIL1.TXT, tabheads.txt, destin.txt,\n"
               "parmfile.txt, histhis.bin). Replays the base history as the game does at\n"
               "start-up, then plays years: each year the first-stage decisions go into the\n"
               "model, the harvest is computed, the second-stage decisions go in and the\n"
               "markets are solved, with both passes of the published tables. Every played\n"
               "year is appended to histout.bin, exactly as in the game.\n"
               "\n"
               "  --years N         play N years (default: the rows of --decisions, else 1)\n"
               "                    without --decisions every year repeats the previous\n"
               "                    year's decisions (the status quo)\n"
               "  --decisions FILE  play the decisions of a CSV file: a header row of column\n"
               "                    names, then one row per year; a \"year\" column may be\n"
               "                    given and is ignored; blank lines and the byte-order mark\n"
               "                    of a spreadsheet's \"CSV UTF-8\" are passed over\n"
               "  --state FILE      write a CSV with one row per played year: \"year\", then\n"
               "                    every value of the state after the year, in storage order,\n"
               "                    named like population[3] or marketPrice[0][1]\n"
               "  --buy all|none|LIST\n"
               "                    request these statistics groups (1 to 13; LIST as in\n"
               "                    1,4,13) for every year, in group order, in the\n"
               "                    information-settings grids as a player does; a request\n"
               "                    the five-year budget cannot pay is refused and reported\n"
               "                    on standard error (default: none)\n"
               "  --tables FILE     write the published tables at the end of the run as the\n"
               "                    screen shows them: heading lines, then the rows\n"
               "  --tables-csv FILE write one CSV line per table row of the run (the base\n"
               "                    history's rows first): table number, year, cells\n"
               "  --fit-stock       lower a sales or export row that asks for more than the\n"
               "                    official stock left to what is left, as a player would,\n"
               "                    and say so on standard error (default: the row is refused\n"
               "                    as the grid refuses it)\n"
               "  --chart T --png FILE\n"
               "                    after the run, draw table T's chart (0 to 22) as the\n"
               "                    game draws it on a VGA page and write its area\n"
               "                    (640x360 pixels) as a PNG file; table 10 gives its bar\n"
               "                    chart, with --pie its pie. Tables 8 and 9 have no\n"
               "                    chart; a table with nothing to draw yet is reported\n"
               "                    and no file is written (exit code 64)\n"
               "  --load NAME       start from the saved run NAME of the run directory (the\n"
               "                    first line of destin.txt) instead of the base history's\n"
               "                    end, as the game's load screen does; a run saved between\n"
               "                    the two stages of a year plays that year's second stage\n"
               "  --save NAME       save the run at the end under NAME in the run directory,\n"
               "                    as the game's save screen does (the game can load it)\n"
               "                    NAME: 2 to 8 letters or digits\n"
               "  --help            this text\n"
               "\n"
               "Columns of the decisions file (grid, row: meaning):\n");
  for (const dynamics::DecisionCell* cell : batch::DecisionColumns()) {
    std::fprintf(out, "  %-28s grid %d, row %d%s\n", cell->column, cell->grid, cell->row,
                 cell->row <= dynamics::kRequiredRows ? " (must not be 0)" : "");
  }
  std::fprintf(out,
               "Decisions are numbers of 0 or more. Row 9 of the second grid (stockRelease[0])\n"
               "is what is left of the official stock; a sales or export row that would make\n"
               "it negative is refused (set to 0), as the grid refuses it, with a warning.\n"
               "Each year runs the game's checks of both stages: a stage whose rows 1 to 6\n"
               "hold a 0 (a sales row refused for the stock included) is refused, as the game\n"
               "refuses it, and the run ends there.\n"
               "\n"
               "Exit codes: 0 done; 64 a bad command line or decisions file (a message\n"
               "names the line and the column; nothing is written), or a chart with\n"
               "nothing to draw (the run's other files are written); 9 a year could not be\n"
               "solved; 10 the game would refuse a year's run (the game's message, the year,\n"
               "the grid and the row on standard error); after 9 and 10 the years before are\n"
               "written; any other code is the game's run-time error of that number\n"
               "(\"Runtime error N at PLACE\" on standard output), or of a saved run that\n"
               "could not be loaded or saved (the reason on standard error: 2 a file\n"
               "missing, 3 no run directory, 5 no permission, 100 a damaged file, 101 a\n"
               "write error such as a full disk).\n");
}

struct Options {
  long years = -1;  // -1: not given
  std::string decisionsFile;
  std::string stateFile;
  std::vector<int> buy;  // statistics groups 1..13 in group order
  std::string tablesFile;
  std::string tablesCsvFile;
  int chartTable = -1;  // -1: no chart
  std::string chartFile;
  bool pie = false;
  bool fitStock = false;
  std::string loadName;
  std::string saveName;
};

// "all", "none" or a comma-separated list of groups 1..13; false on anything else.
bool ParseGroups(const std::string& text, std::vector<int>& groups) {
  groups.clear();
  if (text == "none") return true;
  if (text == "all") {
    for (int s = 1; s <= 13; ++s) groups.push_back(s);
    return true;
  }
  bool wanted[14] = {};
  for (const std::string_view item : batch::SplitCells(text)) {
    double value = 0;
    if (!batch::ParseNumber(item, value) || value != static_cast<int>(value) || value < 1 ||
        value > 13) {
      return false;
    }
    wanted[static_cast<int>(value)] = true;
  }
  for (int s = 1; s <= 13; ++s) {
    if (wanted[s]) groups.push_back(s);
  }
  return true;
}

int BadArguments(const std::string& message) {
  std::fprintf(stderr, "korandel-sim: %s\n", message.c_str());
  std::fprintf(stderr, "Try 'korandel-sim --help'.\n");
  return kBadArguments;
}

// Returns -1 when the arguments are good, else the exit code.
int ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--fit-stock") {
      options.fitStock = true;
      continue;
    }
    if (arg == "--pie") {
      options.pie = true;
      continue;
    }
    const bool takesValue = arg == "--years" || arg == "--decisions" || arg == "--state" ||
                            arg == "--buy" || arg == "--tables" || arg == "--tables-csv" ||
                            arg == "--chart" || arg == "--png" || arg == "--load" ||
                            arg == "--save";
    if (!takesValue) return BadArguments("unknown option \"" + std::string(arg) + "\"");
    if (i + 1 >= argc) return BadArguments(std::string(arg) + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--years") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n < 0 || n > 1000000) {
        return BadArguments("--years wants a whole number from 0 to 1000000, not \"" + value +
                            "\"");
      }
      options.years = n;
    } else if (arg == "--decisions") {
      options.decisionsFile = value;
    } else if (arg == "--buy") {
      if (!ParseGroups(value, options.buy)) {
        return BadArguments("--buy wants all, none or groups 1 to 13 such as 1,4,13, not \"" +
                            value + "\"");
      }
    } else if (arg == "--tables") {
      options.tablesFile = value;
    } else if (arg == "--tables-csv") {
      options.tablesCsvFile = value;
    } else if (arg == "--chart") {
      char* end = nullptr;
      const long t = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || t < 0 || t > 22) {
        return BadArguments("--chart wants a table number from 0 to 22, not \"" + value + "\"");
      }
      options.chartTable = static_cast<int>(t);
    } else if (arg == "--png") {
      options.chartFile = value;
    } else if (arg == "--load" || arg == "--save") {
      if (!storage::IsRunName(value)) {
        return BadArguments(std::string(arg) +
                            " wants a run name of 2 to 8 letters or digits, not \"" + value + "\"");
      }
      (arg == "--load" ? options.loadName : options.saveName) = value;
    } else {
      options.stateFile = value;
    }
  }
  if ((options.chartTable >= 0) != !options.chartFile.empty()) {
    return BadArguments("--chart and --png go together");
  }
  if (options.pie && options.chartTable != 10) {
    return BadArguments("--pie is the second chart of table 10: give --chart 10");
  }
  if (options.chartTable == 8 || options.chartTable == 9) {
    return BadArguments("table " + std::to_string(options.chartTable) + " has no chart");
  }
  return -1;
}

// A saved run that could not be loaded or saved: the reason, and its run-time error number.
int RunFileFailure(const char* what, const std::string& name,
                   const storage::RunFileResult& result) {
  std::fprintf(stderr, "korandel-sim: the run %s was not %s: %s\n", name.c_str(), what,
               result.reason.c_str());
  return result.code;
}

// Heading and help records of the game's refusals: a run refused, a row over the stock.
constexpr int kRefusedHeading = 99;
constexpr int kRefusedHelp = 99;
constexpr int kOverStockHelp = 12;

std::string Amount(double value) {
  return platform::FormatReal(value, 0, value == std::trunc(value) ? 0 : 2);
}

// Every second-grid row that overdrew the stock, as the grid said it, and what became of it.
void ReportOverdrawn(const batch::YearReport& report, bool fitStock) {
  for (const dynamics::StockOverdraw& row : report.overdrawn) {
    const char* column = dynamics::DecisionCellOf(2, row.row).column;
    if (fitStock) {
      std::fprintf(stderr,
                   "korandel-sim: year %u: grid 2 row %d (%s) lowered from %s to %s, the stock "
                   "left (--fit-stock)\n",
                   report.year, row.row, column, Amount(row.asked).c_str(),
                   Amount(row.left).c_str());
    } else {
      std::fprintf(stderr,
                   "korandel-sim: year %u: grid 2 row %d (%s) = %s, more than the %s left, is "
                   "refused (0): %s\n",
                   report.year, row.row, column, Amount(row.asked).c_str(),
                   Amount(row.left).c_str(), screen::HelpText(kOverStockHelp).str().c_str());
    }
  }
}

// Draws the chart asked for and writes its picture; 0, or the exit code when there is nothing
// to draw.
int WriteChart(const Options& options) {
  bool written = false;
  const charts::ChartState state =
      charts::WriteTableChartPng(options.chartTable, options.pie, options.chartFile, written);
  if (state == charts::ChartState::kNoData) {
    std::fprintf(stderr, "korandel-sim: table %d has no data to chart yet\n", options.chartTable);
    return kBadArguments;
  }
  if (state == charts::ChartState::kNoShares) {
    std::fprintf(stderr,
                 "korandel-sim: the pie of table %d has nothing to share: every value is 0\n",
                 options.chartTable);
    return kBadArguments;
  }
  if (!written) platform::RaiseRuntimeError(platform::kDiskWriteError, options.chartFile);
  return 0;
}

void WriteState(const Options& options, const std::string& rows) {
  if (!options.stateFile.empty()) platform::WriteTextFile(options.stateFile, rows);
}

// Plays the years; the rows of the state file grow in `state`. Returns 0 or the exit code.
int PlayYears(const Options& options, const std::vector<batch::YearDecisions>& decisions,
              long years, std::string& state, std::vector<std::pair<int, std::string>>& tableRows) {
  const bool keepRows = !options.tablesCsvFile.empty();
  batch::YearDecisions statusQuo;
  try {
    for (long y = 0; y < years; ++y) {
      // Statistics are bought before a year's first stage; a loaded run may have run it.
      const std::vector<int> buy = shell::firstRunDone ? std::vector<int>{} : options.buy;
      // The year's refusals go out in one write, before the year is played.
      std::string refused;
      for (const batch::BuyReport& bought : batch::BuyStatistics(buy)) {
        if (bought.outcome == shell::SettingsOutcome::kOverBudget) {
          refused += "korandel-sim: year " + model::yearLabelShown.str() + ": statistics group " +
                     std::to_string(bought.group) +
                     " refused, the information budget cannot pay it\n";
        }
      }
      if (!refused.empty()) std::fputs(refused.c_str(), stderr);
      // The status quo repeats what was decided the year before, rows the stock refused
      // included; the first year takes the last historical year's decisions from the state.
      if (decisions.empty() && y > 0) statusQuo = batch::DecisionsOfLastYear();
      const batch::YearDecisions* row = !decisions.empty() ? &decisions[y]
                                        : y > 0            ? &statusQuo
                                                           : nullptr;
      const batch::YearReport report =
          batch::PlayYear(row, keepRows ? &tableRows : nullptr, options.fitStock);
      ReportOverdrawn(report, options.fitStock);
      if (report.outcome == batch::YearOutcome::kRefused) {
        // The game's own words: the refusal box and its help line.
        std::fprintf(stderr,
                     "korandel-sim: year %u: the %s stage is refused at grid %d row %d (%s): "
                     "%s: %s\n",
                     report.year, report.refusedGrid == 1 ? "first" : "second", report.refusedGrid,
                     report.refusedRow, report.refusedColumn,
                     screen::HeadingText(kRefusedHeading).str().c_str(),
                     screen::HelpText(kRefusedHelp).str().c_str());
        return kYearRefused;
      }
      if (report.outcome == batch::YearOutcome::kNotSolved) {
        std::fprintf(stderr, "year %u could not be solved\n", report.year);
        return kYearNotSolved;
      }
      if (!options.stateFile.empty()) batch::AppendStateRow(report.year, state);
    }
  } catch (const platform::RuntimeError&) {
    WriteState(options, state);  // the years played before the error are kept
    throw;
  }
  return 0;
}

int Run(const Options& options) {
  // The decisions file is read and checked in full before anything is written.
  std::vector<batch::YearDecisions> decisions;
  if (!options.decisionsFile.empty()) {
    if (platform::DirectoryExists(options.decisionsFile)) {
      return BadArguments(options.decisionsFile + ": a directory, not a decisions file");
    }
    if (!platform::FileExists(options.decisionsFile)) {
      return BadArguments(options.decisionsFile + ": no such file");
    }
    const std::vector<uint8_t> bytes = platform::ReadBinaryFile(options.decisionsFile);
    std::string error;
    if (!batch::ParseDecisions(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), decisions,
            error)) {
      return BadArguments(options.decisionsFile + ", " + error);
    }
  }
  long years = options.years;
  if (years < 0) years = options.decisionsFile.empty() ? 1 : static_cast<long>(decisions.size());
  if (!options.decisionsFile.empty() && static_cast<long>(decisions.size()) < years) {
    return BadArguments(options.decisionsFile + ", line " + std::to_string(decisions.size() + 2) +
                        ": " + std::to_string(years) + " years asked for, " +
                        std::to_string(decisions.size()) + " rows of decisions given");
  }

  platform::InstallFloatingPointTraps();
  batch::StartGame(/*pictureAtEnd=*/options.chartTable >= 0);
  if (!options.loadName.empty()) {
    const storage::RunFileResult loaded = batch::LoadSavedRun(options.loadName);
    if (!loaded.done) return RunFileFailure("loaded", options.loadName, loaded);
  }
  std::string state;
  if (!options.stateFile.empty()) state = batch::StateHeader();
  std::vector<std::pair<int, std::string>> tableRows;
  if (!options.tablesCsvFile.empty()) batch::CollectAllRows(tableRows);
  const int code = PlayYears(options, decisions, years, state, tableRows);
  WriteState(options, state);
  if (!options.tablesFile.empty()) platform::WriteTextFile(options.tablesFile, batch::TablesText());
  if (!options.tablesCsvFile.empty()) {
    platform::WriteTextFile(options.tablesCsvFile, batch::TableRowsCsv(tableRows));
  }
  if (code != 0) return code;
  if (!options.saveName.empty()) {
    const storage::RunFileResult saved = batch::SaveCurrentRun(options.saveName);
    if (!saved.done) return RunFileFailure("saved", options.saveName, saved);
  }
  storage::CloseHistoryFiles();
  if (options.chartTable >= 0) return WriteChart(options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int code = ParseArguments(argc, argv, options);
  if (code >= 0) return code;
  try {
    return Run(options);
  } catch (...) {
    return platform::ExitCodeOfCurrentException();
  }
}
