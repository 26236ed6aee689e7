// korandel-sim: plays years of the game without a screen, for comparing policies.
//
// Run in a game directory. It loads the same files as the game, replays the base history and
// plays years, writing histout.bin exactly as the game does; see Usage() for the options.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/debrief_content.h"
#include "batch/debrief_csv.h"
#include "batch/debrief_html.h"
#include "batch/play.h"
#include "batch/run_log.h"
#include "batch/saved_run_log.h"
#include "batch/seed_bands.h"
#include "batch/seeds.h"
#include "batch/sim_run.h"
#include "charts/table_charts.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "dynamics/scenario.h"
#include "dynamics/state.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/outputs.h"
#include "platform/runtime_error.h"
#include "platform/version.h"
#include "platform/workers.h"
#include "rules/run.h"
#include "rules/year.h"
#include "storage/history.h"
#include "storage/saved_runs.h"

namespace {

// Exit codes besides the run-time error numbers.
constexpr int kBadArguments = 64;  // a bad command line or decisions file; nothing written
constexpr int kYearNotSolved =
    rules::kUnsolvedYearExit;  // the markets of a year could not be solved

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: korandel-sim [--years N] [--decisions FILE] [--state FILE]\n"
               "                    [--buy all|none|LIST] [--tables FILE] [--tables-csv FILE]\n"
               "                    [--fit-stock] [--chart T --png FILE [--pie]]\n"
               "                    [--load NAME] [--save NAME] [--compare NAME...]\n"
               "                    [--compare-dir DIR] [--compare-csv FILE]\n"
               "                    [--seed K] [--scenario FILE]\n"
               "                    [--debrief FILE.html] [--debrief-csv DIR]\n"
               "                    [--seeds N [--jobs J] [--seeds-csv FILE] [--seeds-all FILE]]\n"
               "       korandel-sim --help | --version\n"
               "\n"
               "Run in a game directory (HEADFIL1.TXT, HELPFIL1.TXT, tabheads.txt, destin.txt,\n"
               "parmfile.txt, histhis.bin, and scenario.txt when it is there). An installed\n"
               "copy started anywhere else reads the shipped data files and works in\n"
               "$XDG_DATA_HOME/korandel (~/.local/share/korandel: histout.bin, the run\n"
               "directory, scenario.txt), reading a destin.txt or parmfile.txt of your own\n"
               "from $XDG_CONFIG_HOME/korandel (~/.config/korandel); the files named on the\n"
               "command line are those of the folder it was started in. Replays the\n"
               "base history as the game does at start-up, then plays years: each year the\n"
               "first-stage decisions go into the model, the harvest is computed, the\n"
               "second-stage decisions go in and the markets are solved, with both passes of\n"
               "the published tables. Every played year is appended to histout.bin, exactly\n"
               "as in the game; a run that plays no year leaves the histout.bin already there\n"
               "as it was.\n"
               "\n"
               "  --years N         play N years (default: the rows of --decisions, else 1)\n"
               "                    without --decisions every year repeats the previous\n"
               "                    year's decisions (the status quo)\n"
               "  --decisions FILE  play the decisions of a CSV file: a header row of column\n"
               "                    names, then one row per year; a \"year\" column may be\n"
               "                    given and is ignored; blank lines and the byte-order mark\n"
               "                    of a spreadsheet's \"CSV UTF-8\" are passed over;\n"
               "                    lines may end in LF, CR LF or CR\n"
               "  --state FILE      write a CSV with one row per played year: \"year\", then\n"
               "                    every value of the state after the year, in storage order,\n"
               "                    named like population[3] or marketPrice[0][1]\n"
               "  --buy all|none|LIST\n"
               "                    request these statistics groups (1 to 13; LIST as in\n"
               "                    1,4,13) for every year, in group order, in the\n"
               "                    information-settings grids as a player does; a request\n"
               "                    the five-year budget cannot pay is refused and reported\n"
               "                    on standard error, one line a year (default: none)\n"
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
               "                    the two stages of a year plays that year's second stage;\n"
               "                    with --years 0 the saved run is only read (for --debrief)\n"
               "  --save NAME       save the run at the end under NAME in the run directory,\n"
               "                    as the game's save screen does (the game can load it)\n"
               "                    NAME: 2 to 8 letters or digits\n"
               "  --compare NAME... read these saved runs of the run directory (a class's runs)\n"
               "                    and write one table of their last year's indicators,\n"
               "                    statistics spent and years played: to --compare-csv, as a\n"
               "                    section of --debrief and --debrief-csv, else to standard\n"
               "                    output; without --years or --decisions no year is played,\n"
               "                    and the --debrief page is the class overview alone: a row\n"
               "                    a run with its rank for each indicator, the class's\n"
               "                    median, and a chart an indicator with the runs in rank\n"
               "                    order\n"
               "  --compare-dir DIR compare every saved run of the folder DIR (NAME.dmp beside\n"
               "                    NAME.bin, such as a class's unzipped exports), in name\n"
               "                    order, after the runs of --compare\n"
               "  --compare-csv FILE the table of --compare as CSV\n"
               "  --seed K          play under class key K (1 to 4294967295), as destin.txt's\n"
               "                    line 2 \"class K\" does in the game: each year's draws\n"
               "                    depend on K and the year's number in the run alone, not\n"
               "                    on the clock, the decisions or the statistics bought; a\n"
               "                    saved run keeps its key (it overrides a loaded run's)\n"
               "  --scenario FILE   play under the shocks of a scenario file instead of the\n"
               "                    game directory's scenario.txt (which the game and this\n"
               "                    program read when it is there): one change a line,\n"
               "                    \"year N: NAME * FACTOR\" or \"year N: NAME = VALUE\", N the\n"
               "                    played year's number in the run (1 the first), NAME a\n"
               "                    series drawn in the first stage as --state heads it\n"
               "                    (worldPrice[0..2], inputWorldPrice, interestRate,\n"
               "                    exchangeRate, handlingCost, naturalInput[1..3]) or the\n"
               "                    series alone for all its cells; \"title: TEXT\" and #\n"
               "                    comments. A saved run keeps its scenario; --scenario\n"
               "                    overrides a loaded run's, as --seed overrides its key\n"
               "  --debrief FILE    write the run's debrief for a class as one HTML page:\n"
               "                    statistics bought, decisions, every published figure\n"
               "                    beside the true one, the main indicators, plain words\n"
               "  --debrief-csv DIR the same as CSV files in DIR (made when missing); its\n"
               "                    decisions.csv is a decisions file, to play again; of\n"
               "                    compared runs alone, compare.csv only\n"
               "  --seeds N         also play the same decisions under seeds 1 to N (at most\n"
               "                    100000); the 5, 50 and 95 %% quantiles of the indicators\n"
               "                    per year go to --seeds-csv and into the debrief; with\n"
               "                    no --seeds-csv, --seeds-all or debrief, the last year's\n"
               "                    go to standard output as a table\n"
               "  --jobs J          processes for --seeds (default: every core); the results\n"
               "                    are the same for any J\n"
               "  --seeds-csv FILE  the quantiles of --seeds: year, indicator, seeds played,\n"
               "                    seeds stopped, seeds with rows refused, p05, p50, p95\n"
               "  --seeds-all FILE  every seed's indicators: year, indicator, one column a seed\n"
               "  --help            this text\n"
               "  --version         the program's version\n"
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
               "The outputs are written all or none: each under a temporary name beside it,\n"
               "then all renamed into place; a failure leaves every old output as it was.\n"
               "Temporaries a killed run left (NAME.tmpPID-N, histout.bin.new) are removed at\n"
               "the start. An output may not replace a data file of the game, histout.bin, a\n"
               "file of the run directory, an input of the run or another output (by name or\n"
               "as the same file). --seeds runs write nothing to histout.bin; the run of the\n"
               "debrief and the state file is the one played with the run options (or --seed\n"
               "K).\n"
               "\n"
               "Exit codes: 0 done; 64 a bad command line (an empty file name included),\n"
               "decisions file (missing, or not a regular file: a pipe or a device), scenario\n"
               "file (the same, or a bad line: \"FILE: line N: what\"), an\n"
               "output that cannot be written or that would replace a file the game keeps or\n"
               "another output (a message names both; nothing is played or written), or a\n"
               "chart with nothing to draw (the run's other files are written); 9 a year\n"
               "could not be solved; 10 the game would refuse a year's run (the game's\n"
               "message, the year, the grid and the row on standard error, and --fit-stock\n"
               "named when a sale over the stock was refused); 205 a value too\n"
               "large for a year's record (the value and the year on standard error); after\n"
               "9, 10 and 205 the years before are written and the debrief says where the run\n"
               "stopped. A seed of --seeds that stops is counted, not an error. Any other code\n"
               "is the game's run-time error of that number (\"Runtime error N at PLACE\" on\n"
               "standard output): 101 an output that could not be written, such as on a full\n"
               "disk, 5 no permission (no output is changed); or of a saved run that could not\n"
               "be loaded or saved with --load and --save (the reason on standard error: 2 a\n"
               "file missing, 3 no run directory or a file in its place, 5 no permission, 100\n"
               "a damaged file or a dump and records of two different runs, 101 a write error\n"
               "such as a full disk). A run of --compare or --compare-dir that is missing or\n"
               "damaged is 64, and so is a --compare-dir folder that is missing or holds no\n"
               "saved run, before anything is played or written.\n");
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
  long long seed = -1;       // -1: the run options' mode
  std::string scenarioFile;  // empty: scenario.txt when it is there
  std::string debriefFile;
  std::string debriefCsvDir;
  long seeds = 0;
  int jobs = 0;  // 0: every core
  std::string seedsCsvFile;
  std::string seedsAllFile;
  bool fitStock = false;
  std::string loadName;
  std::string saveName;
  std::vector<std::string> compare;  // saved runs to compare
  std::string compareDir;            // a folder whose saved runs are all compared
  std::string compareCsvFile;
  bool Debrief() const { return !debriefFile.empty() || !debriefCsvDir.empty(); }
  bool Compares() const { return !compare.empty() || !compareDir.empty(); }
  // Runs compared and none played or loaded: the debrief is the class overview alone.
  bool ClassOnly() const {
    return Compares() && loadName.empty() && (years == 0 || (years < 0 && decisionsFile.empty()));
  }
};

// A whole number from lo to hi, or false.
bool ParseCount(const std::string& text, long long lo, long long hi, long long& value) {
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || n < lo || n > hi) return false;
  value = n;
  return true;
}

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

// Why an input file named on the command line cannot be read as `what` ("a decisions file"):
// a directory, no such file, or not a regular file; empty when it can.
std::string InputFileFault(const std::string& path, const std::string& what) {
  if (platform::DirectoryExists(path)) return path + ": a directory, not " + what;
  if (!platform::PathExists(path)) return path + ": no such file";
  if (!platform::FileExists(path)) {
    return path + ": not a regular file (a device or a pipe), not " + what;
  }
  return "";
}

// Returns -1 when the arguments are good, else the exit code.
int ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("korandel-sim %s\n", platform::kVersion);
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
    if (arg == "--compare") {
      // The names that follow, up to the next option.
      while (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) {
        const std::string name = argv[++i];
        if (!storage::IsRunName(name)) {
          return BadArguments("--compare wants run names of 2 to 8 letters or digits, not \"" +
                              name + "\"");
        }
        options.compare.push_back(name);
      }
      if (options.compare.empty()) return BadArguments("--compare needs the names of saved runs");
      continue;
    }
    const bool takesValue =
        arg == "--years" || arg == "--decisions" || arg == "--state" || arg == "--buy" ||
        arg == "--tables" || arg == "--tables-csv" || arg == "--seed" || arg == "--debrief" ||
        arg == "--debrief-csv" || arg == "--seeds" || arg == "--jobs" || arg == "--seeds-csv" ||
        arg == "--seeds-all" || arg == "--chart" || arg == "--png" || arg == "--load" ||
        arg == "--save" || arg == "--compare-csv" || arg == "--scenario" || arg == "--compare-dir";
    if (!takesValue) return BadArguments("unknown option \"" + std::string(arg) + "\"");
    if (i + 1 >= argc) return BadArguments(std::string(arg) + " needs a value");
    const std::string value = argv[++i];
    const bool takesName = arg == "--decisions" || arg == "--state" || arg == "--tables" ||
                           arg == "--tables-csv" || arg == "--debrief" || arg == "--debrief-csv" ||
                           arg == "--seeds-csv" || arg == "--seeds-all" || arg == "--png" ||
                           arg == "--compare-csv" || arg == "--scenario" || arg == "--compare-dir";
    if (takesName && value.empty()) {
      return BadArguments(std::string(arg) + " needs a file name, not an empty one");
    }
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
    } else if (arg == "--compare-csv") {
      options.compareCsvFile = value;
    } else if (arg == "--compare-dir") {
      options.compareDir = value;
    } else if (arg == "--seed") {
      if (!ParseCount(value, 1, 4294967295LL, options.seed)) {
        return BadArguments("--seed wants a whole number from 1 to 4294967295, not \"" + value +
                            "\"");
      }
    } else if (arg == "--scenario") {
      options.scenarioFile = value;
    } else if (arg == "--debrief") {
      options.debriefFile = value;
    } else if (arg == "--debrief-csv") {
      options.debriefCsvDir = value;
    } else if (arg == "--seeds") {
      long long n = 0;
      if (!ParseCount(value, 1, 100000, n)) {
        return BadArguments("--seeds wants a whole number from 1 to 100000, not \"" + value + "\"");
      }
      options.seeds = static_cast<long>(n);
    } else if (arg == "--jobs") {
      long long n = 0;
      if (!ParseCount(value, 1, 1024, n)) {
        return BadArguments("--jobs wants a whole number from 1 to 1024, not \"" + value + "\"");
      }
      options.jobs = static_cast<int>(n);
    } else if (arg == "--seeds-csv") {
      options.seedsCsvFile = value;
    } else if (arg == "--seeds-all") {
      options.seedsAllFile = value;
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

// Draws the chart asked for into `png`; 0, or the exit code when there is nothing to draw.
int DrawChart(const Options& options, std::string& png) {
  std::vector<uint8_t> bytes;
  const charts::ChartState state = charts::TableChartPng(options.chartTable, options.pie, bytes);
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
  if (bytes.empty()) platform::RaiseRuntimeError(platform::kDiskWriteError, options.chartFile);
  png.assign(bytes.begin(), bytes.end());
  return 0;
}

// What the years are played with.
batch::RunPlan Plan(const Options& options, const std::vector<batch::YearDecisions>& decisions,
                    long years) {
  batch::RunPlan plan;
  plan.buy = options.buy;
  plan.decisions = &decisions;
  plan.years = years;
  plan.keepState = !options.stateFile.empty();
  plan.keepTableRows = !options.tablesCsvFile.empty();
  plan.fitToStock = options.fitStock;
  plan.keepTablesText = !options.tablesFile.empty();
  return plan;
}

// ---- Outputs ----

// An output file and the option that names it.
struct NamedOutput {
  std::string option;
  std::string path;
};

std::vector<NamedOutput> OutputFiles(const Options& options) {
  std::vector<NamedOutput> outputs;
  const std::pair<const char*, const std::string*> named[] = {
      {"--state", &options.stateFile},
      {"--tables", &options.tablesFile},
      {"--tables-csv", &options.tablesCsvFile},
      {"--debrief", &options.debriefFile},
      {"--seeds-csv", &options.seedsCsvFile},
      {"--seeds-all", &options.seedsAllFile},
      {"--png", &options.chartFile},
      {"--compare-csv", &options.compareCsvFile}};
  for (const auto& [option, file] : named) {
    if (!file->empty()) outputs.push_back({option, *file});
  }
  if (!options.debriefCsvDir.empty()) {
    for (const std::string& name :
         batch::DebriefCsvNames(options.seeds > 0, options.Compares(), options.ClassOnly())) {
      outputs.push_back({"--debrief-csv", platform::JoinPath(options.debriefCsvDir, name)});
    }
  }
  return outputs;
}

bool EndsWithCaseless(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    const char c = text[text.size() - end.size() + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[i]) return false;
  }
  return true;
}

// An output that would replace a file the game keeps (a data file, the run's history, a file of
// the run directory, an input of this run) or another output; empty when there is none, else
// the message naming both.
std::string OutputClash(const Options& options, const std::vector<NamedOutput>& outputs) {
  std::vector<std::pair<std::string, std::string>> kept;  // path, what it is
  for (const char* file : {"HEADFIL1.TXT", "HELPFIL1.TXT", "tabheads.txt", "destin.txt",
                           "parmfile.txt", "histhis.bin"}) {
    kept.emplace_back(platform::ShippedFile(file), "a data file the game reads");
  }
  kept.emplace_back("histout.bin", "the history the run writes");
  if (!options.decisionsFile.empty()) {
    kept.emplace_back(options.decisionsFile, "the decisions file of --decisions");
  }
  kept.emplace_back(dynamics::kScenarioFile, "the scenario file the game reads");
  if (!options.scenarioFile.empty()) {
    kept.emplace_back(options.scenarioFile, "the scenario file of --scenario");
  }
  // The run directory, when destin.txt can be read (else the start of the game says why).
  std::optional<std::string> runDirectory;
  try {
    dynamics::ReadRunOptions();
    runDirectory = storage::RunDirectory();
  } catch (const platform::RuntimeError&) {
  }
  if (runDirectory) {
    std::vector<std::pair<std::string, std::string>> runs;
    if (!options.loadName.empty()) runs.emplace_back(options.loadName, "the saved run of --load");
    for (const std::string& name : options.compare) {
      runs.emplace_back(name, "a saved run of --compare");
    }
    for (const auto& [name, what] : runs) {
      for (const char* extension : {".dmp", ".bin"}) {
        kept.emplace_back(storage::SavedRunPath(name, extension), what);
      }
    }
  }
  if (!options.compareDir.empty() && platform::DirectoryExists(options.compareDir)) {
    for (const std::string& name : batch::SavedRunNamesIn(options.compareDir)) {
      for (const char* extension : {".dmp", ".bin", ".opt"}) {
        kept.emplace_back(platform::JoinPath(options.compareDir, name + extension),
                          "a saved run of --compare-dir");
      }
    }
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& out = outputs[i];
    const std::string named = out.option + " " + out.path;
    for (const auto& [path, what] : kept) {
      if (platform::SameFile(out.path, path)) {
        return named + " would replace " + path + ", " + what;
      }
    }
    if (runDirectory && platform::InDirectory(out.path, *runDirectory)) {
      // A run directory that is the game directory itself: its saved runs' files.
      const bool gameDirectory = platform::SameFile(*runDirectory, ".");
      bool savedRunFile = !gameDirectory;
      for (const char* end : {".dmp", ".bin", ".dmp.new", ".bin.new"}) {
        savedRunFile = savedRunFile || EndsWithCaseless(out.path, end);
      }
      if (savedRunFile) {
        return named + " is a file of the run directory " + *runDirectory +
               " (the first line of destin.txt), where the saved runs are kept";
      }
    }
    for (size_t j = 0; j < i; ++j) {
      if (platform::SameFile(out.path, outputs[j].path)) {
        return named + " and " + outputs[j].option + " " + outputs[j].path +
               " name one file: each output needs its own";
      }
    }
  }
  return "";
}

// Every output the options name can be written; else the message of the first that cannot.
bool OutputsWritable(const Options& options, std::string& error) {
  for (const std::string* file :
       {&options.stateFile, &options.tablesFile, &options.tablesCsvFile, &options.debriefFile,
        &options.seedsCsvFile, &options.seedsAllFile, &options.chartFile,
        &options.compareCsvFile}) {
    if (!file->empty() && !platform::CanCreateFile(*file, error)) return false;
  }
  if (!options.debriefCsvDir.empty()) {
    const std::string probe = platform::JoinPath(options.debriefCsvDir, "glance.csv");
    if (platform::DirectoryExists(options.debriefCsvDir)) {
      return platform::CanCreateFile(probe, error);
    }
    const size_t slash = options.debriefCsvDir.find_last_of('/');
    const std::string parent = slash == std::string::npos
                                   ? "."
                                   : options.debriefCsvDir.substr(0, std::max<size_t>(slash, 1));
    if (!platform::DirectoryExists(parent)) {
      error = options.debriefCsvDir + ": its folder " + parent + " does not exist";
      return false;
    }
    return platform::CanCreateFile(platform::JoinPath(parent, "debrief.csv"), error);
  }
  return true;
}

void Add(std::vector<platform::OutputFile>& files, const std::string& path, std::string content) {
  if (!path.empty()) files.push_back({path, std::move(content)});
}

// Writes what the run produced, all of it or nothing: every file under a temporary name, then
// all put in place. On failure no output has changed; the message is on standard error and the
// run-time error of the failure is returned (0 when all are written).
int WriteOutputs(const Options& options, const batch::Play& play,
                 const batch::DebriefInput& debrief, const std::vector<batch::SeedRun>& seeds,
                 const batch::SeedBands& bands, uint16_t firstYear, long years,
                 const std::string& tablesText, const std::string& chartPng, std::string& failed) {
  std::vector<platform::OutputFile> files;
  Add(files, options.stateFile, play.state);
  if (!options.tablesFile.empty()) Add(files, options.tablesFile, tablesText);
  if (!options.tablesCsvFile.empty()) {
    Add(files, options.tablesCsvFile, batch::TableRowsCsv(play.tableRows));
  }
  if (options.seeds > 0) {
    Add(files, options.seedsCsvFile, batch::SeedBandsCsv(bands));
    if (!options.seedsAllFile.empty()) {
      Add(files, options.seedsAllFile,
          batch::SeedValuesCsv(seeds, firstYear, static_cast<int>(years)));
    }
  }
  if (debrief.compared != nullptr) {
    Add(files, options.compareCsvFile, batch::CompareCsv(*debrief.compared));
  }
  if (!options.debriefFile.empty()) Add(files, options.debriefFile, batch::DebriefHtml(debrief));
  std::string error;
  int cause = 0;
  bool madeDirectory = false;
  if (!options.debriefCsvDir.empty()) {
    madeDirectory = !platform::DirectoryExists(options.debriefCsvDir);
    if (!platform::EnsureDirectory(options.debriefCsvDir, error)) {
      std::fprintf(stderr, "korandel-sim: %s; no output was written\n", error.c_str());
      failed = options.debriefCsvDir;
      return platform::IoErrorCode(errno, true);
    }
    for (const auto& [name, text] : batch::DebriefCsv(debrief)) {
      Add(files, platform::JoinPath(options.debriefCsvDir, name), text);
    }
  }
  if (!chartPng.empty()) Add(files, options.chartFile, chartPng);
  if (platform::ReplaceFiles(files, error, cause)) return 0;
  failed = error.substr(0, error.find(": "));
  if (madeDirectory) platform::RemoveEmptyDirectory(options.debriefCsvDir);
  std::fprintf(stderr, "korandel-sim: %s; no output was changed\n", error.c_str());
  return platform::IoErrorCode(cause, true);
}

int Run(const Options& options) {
  // The decisions file is read and checked in full, and every output is known to be
  // writable, before anything is written. No output may replace a file the game keeps.
  const std::vector<NamedOutput> outputs = OutputFiles(options);
  if (const std::string clash = OutputClash(options, outputs); !clash.empty()) {
    return BadArguments(clash);
  }
  // What a run of ours that was killed left behind.
  for (const NamedOutput& output : outputs) platform::RemoveStaleTemporaries(output.path);
  platform::RemoveFile("histout.bin.new");
  std::vector<batch::YearDecisions> decisions;
  if (!options.decisionsFile.empty()) {
    if (const std::string fault = InputFileFault(options.decisionsFile, "a decisions file");
        !fault.empty()) {
      return BadArguments(fault);
    }
    const std::vector<uint8_t> bytes = platform::ReadBinaryFile(options.decisionsFile);
    std::string error;
    if (!batch::ParseDecisions(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), decisions,
            error)) {
      return BadArguments(options.decisionsFile + ", " + error);
    }
  }
  // The scenario in force: --scenario FILE, else scenario.txt when it is there.
  dynamics::Scenario scenario;
  if (!options.scenarioFile.empty()) {
    if (const std::string fault = InputFileFault(options.scenarioFile, "a scenario file");
        !fault.empty()) {
      return BadArguments(fault);
    }
    if (const std::string fault = dynamics::ReadScenarioFile(options.scenarioFile, scenario);
        !fault.empty()) {
      return BadArguments(options.scenarioFile + ": " + fault);
    }
    dynamics::st.scenarioFile = options.scenarioFile;
  } else if (const std::string fault = dynamics::ScenarioFileFault(); !fault.empty()) {
    return BadArguments(std::string(dynamics::kScenarioFile) + ": " + fault);
  }
  long years = options.years;
  if (years < 0 && options.decisionsFile.empty()) years = options.Compares() ? 0 : 1;
  if (years < 0) years = static_cast<long>(decisions.size());
  if (!options.decisionsFile.empty() && static_cast<long>(decisions.size()) < years) {
    return BadArguments(options.decisionsFile + ", line " + std::to_string(decisions.size() + 2) +
                        ": " + std::to_string(years) + " years asked for, " +
                        std::to_string(decisions.size()) + " rows of decisions given");
  }
  if (options.seeds == 0 &&
      (!options.seedsCsvFile.empty() || !options.seedsAllFile.empty() || options.jobs > 0)) {
    return BadArguments("--jobs, --seeds-csv and --seeds-all go with --seeds N");
  }
  std::string error;
  if (!OutputsWritable(options, error)) return BadArguments(error);
  // The runs to compare are read and checked whole before anything is played or written.
  std::vector<batch::SavedRunFiles> compared;
  if (!options.compare.empty()) {
    dynamics::ReadRunOptions();  // the run directory
    for (const std::string& name : options.compare) {
      compared.emplace_back();
      if (!batch::ReadSavedRunFiles(name, compared.back(), error)) return BadArguments(error);
    }
  }
  if (!options.compareDir.empty()) {
    if (!platform::DirectoryExists(options.compareDir)) {
      return BadArguments("--compare-dir " + options.compareDir + ": no such folder");
    }
    const std::vector<std::string> names = batch::SavedRunNamesIn(options.compareDir);
    if (names.empty()) {
      return BadArguments("--compare-dir " + options.compareDir +
                          " holds no saved run (NAME.dmp beside NAME.bin)");
    }
    for (const std::string& name : names) {
      compared.emplace_back();
      if (!batch::ReadSavedRunFiles(name, compared.back(), error, options.compareDir)) {
        return BadArguments(error);
      }
    }
  }

  platform::InstallFloatingPointTraps();
  batch::StartGame(/*pictureAtEnd=*/options.chartTable >= 0);
  for (const batch::SavedRunFiles& files : compared) {
    if (!batch::CheckSavedRunDump(files, error)) return BadArguments(error);
  }
  batch::RunLog log;
  if (!options.loadName.empty()) {
    const batch::RunStart start = batch::StartOfRun();
    const storage::RunFileResult loaded = rules::LoadRun(options.loadName);
    if (!loaded.done) return RunFileFailure("loaded", options.loadName, loaded);
    // --scenario overrides the loaded run's scenario.
    if (!options.scenarioFile.empty()) dynamics::st.scenario = scenario;
    if (options.Debrief()) {
      // The years the saved run played, as its records and tables hold them.
      batch::BeginRunLog(log);
      batch::SavedRunFiles files;
      if (batch::ReadSavedRunFiles(options.loadName, files, error)) {
        batch::LogRecordedYears(log, batch::PlayedRecords(files.records), &start);
      }
      // The page is the saved run's own: it started from the base history, as a load puts it.
      if (dynamics::st.classKey == 0) {
        log.randomMode +=
            "; a saved run without a class key does not keep the mode it was "
            "played in";
      }
    }
  }
  const uint16_t firstYear = model::YearOfLabel(model::st.yearLabelShown);

  // The seeds first, while this process still holds the state just after start-up.
  std::vector<batch::SeedRun> seeds;
  batch::SeedBands bands;
  if (options.seeds > 0) {
    const int jobs = options.jobs > 0 ? options.jobs : platform::CoreCount();
    seeds = batch::RunSeeds(Plan(options, decisions, years), options.seeds, jobs);
    bands = batch::BandsOfSeeds(seeds, firstYear, static_cast<int>(years), jobs);
    int stopped = 0;
    for (const batch::SeedRun& run : seeds) stopped += !run.failure.empty();
    if (stopped > 0) {
      std::fprintf(stderr, "korandel-sim: %d of %ld seeds stopped before the last year", stopped,
                   options.seeds);
      for (const batch::SeedRun& run : seeds) {
        if (!run.failure.empty()) {
          std::fprintf(stderr, "; seed %ld: %s", run.seed, run.failure.c_str());
          break;
        }
      }
      std::fprintf(stderr, "\n");
    }
  }

  if (options.seed > 0) {
    batch::UseSeed(options.seed);
    log.randomMode = dynamics::ClassKeyText(dynamics::st.classKey);
  }
  batch::Play play;
  play.plan = Plan(options, decisions, years);
  if (options.Debrief()) {
    if (log.years.empty()) batch::BeginRunLog(log);
    play.log = &log;
  }
  if (!options.stateFile.empty()) play.state = batch::StateHeader();
  if (!options.tablesCsvFile.empty()) batch::CollectAllRows(play.tableRows);
  std::string why;
  int code = 0;
  // A value too large for a year's record ends the run as 9 and 10 do: the outputs of the
  // years before it are written, then the run-time error is reported.
  std::optional<platform::RuntimeError> overflow;
  try {
    code = batch::PlayYears(play, why);
  } catch (const platform::RuntimeError& fault) {
    if (fault.code != platform::kFloatingPointOverflow || why.empty()) {
      // The years played before the error are kept.
      if (!options.stateFile.empty()) platform::ReplaceFile(options.stateFile, play.state, error);
      throw;
    }
    overflow = fault;
    std::fprintf(stderr, "korandel-sim: %s\n", why.c_str());
    log.ending = why;
  }
  if (code != 0) {
    std::fprintf(stderr, code == kYearNotSolved ? "%s\n" : "korandel-sim: %s\n", why.c_str());
    log.ending = why;
  }
  std::vector<batch::ComparedRun> compareRows;
  for (const batch::SavedRunFiles& files : compared) {
    compareRows.push_back(batch::CompareOfSavedRun(files));
  }
  batch::DebriefInput debrief;
  debrief.run = &log;
  if (options.seeds > 0) {
    debrief.bands = &bands;
    debrief.seeds = &seeds;
  }
  if (!compared.empty()) {
    debrief.compared = &compareRows;
    debrief.classOnly = options.ClassOnly();
    if (options.compareCsvFile.empty() && !options.Debrief()) {
      std::fputs(batch::CompareCsv(compareRows).c_str(), stdout);
    }
  }
  // --seeds with nowhere to put them: the last year's quantiles on standard output.
  if (options.seeds > 0 && options.seedsCsvFile.empty() && options.seedsAllFile.empty() &&
      !options.Debrief()) {
    std::fputs(batch::LastYearBandsText(bands, options.seeds).c_str(), stdout);
  }
  const std::string tablesText = options.tablesFile.empty() ? std::string()
                                 : overflow                 ? play.tablesBefore
                                                            : batch::TablesText();
  std::string chartPng;
  int chartCode = 0;
  if (code == 0 && !overflow && options.chartTable >= 0) chartCode = DrawChart(options, chartPng);
  std::string failed;
  const int written = WriteOutputs(options, play, debrief, seeds, bands, firstYear, years,
                                   tablesText, chartPng, failed);
  if (overflow) throw *overflow;
  if (written != 0) platform::RaiseRuntimeError(written, failed);
  if (code != 0) return code;
  if (!options.saveName.empty()) {
    const storage::RunFileResult saved = rules::SaveRun(options.saveName);
    if (!saved.done) return RunFileFailure("saved", options.saveName, saved);
  }
  storage::CloseHistoryFiles();
  return chartCode;
}

// An installed copy works in the player's folder (platform/folders.h): the files named on the
// command line are still those of the folder it was started in.
void FromStartFolder(Options& options) {
  for (std::string* path : {&options.decisionsFile, &options.stateFile, &options.tablesFile,
                            &options.tablesCsvFile, &options.chartFile, &options.scenarioFile,
                            &options.debriefFile, &options.debriefCsvDir, &options.seedsCsvFile,
                            &options.seedsAllFile, &options.compareDir, &options.compareCsvFile}) {
    *path = platform::FromStartFolder(*path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int code = ParseArguments(argc, argv, options);
  if (code >= 0) return code;
  try {
    platform::FindFolders();
    FromStartFolder(options);
    platform::EnterWorkFolder();
    return Run(options);
  } catch (...) {
    return platform::ExitCodeOfCurrentException();
  }
}
