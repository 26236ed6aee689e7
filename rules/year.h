// The rules of a simulated year, as the game's screens and the batch runner both play it: the
// cycle flags and the status message they imply, the two stages with the checks that refuse
// them, and the move to the next year.
//
// Decisions come in as numbers (a grid column as dynamics::GridValues); nothing here draws or
// reads a key. A refusal comes back as data, which the screens show with the heading and help
// line it names and the batch runner reports in words. The second stage is taken in parts so
// that a caller can show the solver's steps and look at the published tables before the year
// is closed: StartSecondStage, then the market solver of dynamics/economy.h (its steps, which
// report their progress as data, or SolveYear at once), then PublishSecondStage and CloseYear.
#pragma once

#include <cstdint>
#include <string>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"

namespace rules {

// The cycle flags. Whether the first stage of the year has run is kept with the player's
// cells (model::st.firstRunDone), since a saved run carries it.
struct State {
  bool infoChosen = false;        // statistics were requested in this information period
  bool firstGridTouched = false;  // the first grid was edited since the last second stage
  bool yearCompleted = false;     // the year was completed and the results seen
  // A stage ran or the year moved on since the run was started, saved or loaded: ending the
  // game or loading another run would lose it.
  bool playUnsaved = false;
};
extern State st;
void Reset();

// The exit code of a game ended because a year's markets could not be solved.
inline constexpr int kUnsolvedYearExit = 9;  // no run-time error has this number

// The status message (1..7) that the cycle flags call for, or 0 when they leave the line as it
// is.
int CycleMessage();

// Whether the statistics of the year may still be bought: before its first stage, or while
// none were chosen in this information period.
bool StatisticsOpen();

// The place of a heading or help text: the four menu levels it is filed under.
struct TextPath {
  int level1 = 0;
  int level2 = 0;
  int level3 = 0;
  int level4 = 0;
};

// Why a stage was refused.
enum class Check {
  kNone,           // not refused
  kRowMissing,     // a row 1..6 of the stage's grid is 0
  kFirstStageDue,  // the second stage before the year's first
  kFirstStageRun,  // the first stage again, once it has run this year
};
struct Refusal {
  Check check = Check::kNone;
  int grid = 0;                  // the grid whose row is missing (kRowMissing)
  int row = 0;                   // its first row that is 0
  TextPath heading{3, 0, 2, 2};  // the refusal box's heading
  TextPath help;                 // its help line
};

// The text a player types for a decision into the empty cell of the grid's current column:
// the blank the cell starts with, then the number's shortest decimal digits; none for 0 (the
// cell is left empty).
std::string TypedDecisionText(double value);

// The current column of decision grid `grid` as the screen shows it for these decisions: each
// row that does not read as its value gets the text typed for it, row 8 of the first grid the
// total of rows 1-3 and row 9 of the second the stock left. A row that reads as its value
// already (what the player typed) keeps its text. Both stages call it.
void SetDecisionTexts(int grid, const dynamics::GridValues& values);

// A typed row the grid refuses (not a number, or over the stock left): its cell of the current
// column says so, and reads as 0.
void RefuseDecisionCell(int grid, int row);

// The first stage and the close of a year set the status message the cycle then calls for
// (model::st.statusMessageNo, which each year record carries), as the status line does.

// Applies the first stage: refused once it has run this year, or while a row 1..6 of the
// first grid is 0; else the
// decisions go into the model, the harvest is computed, the official stock becomes the stock
// to release, the state is held at the precision of a year record, the tables get the first
// stage's publication, and the flags say the stage ran.
Refusal RunFirstStage(const dynamics::GridValues& first);

// The start of the second stage: refused before the first stage or while a row 1..6 of the
// second grid is 0; else its decisions go into the model and the solver is made ready.
Refusal StartSecondStage(const dynamics::GridValues& second);
// The second stage's publication of the tables, once the markets are solved. The year solved
// is first held at the precision of its record, as RunFirstStage holds the first stage's: a
// run saved at either point goes on, once loaded, exactly as it would have without the break.
void PublishSecondStage();
// The end of a solved year: its record appended to histout.bin (unless !writeRecord), the
// move to the next year, and the flags of a completed year.
void CloseYear(bool writeRecord = true);

// The year labels around `year`: yearLabels[5] is the year, [1..4] the years before, [6..10]
// the years after.
void SetYearLabels(uint16_t year);

// The calendar, the year labels, the information period and the grids one year on, with play
// to save. The label shown becomes the new year's; the screens draw it.
void AdvanceYear();

// The column of the decision grids `lag` years back (1..4: columns 5..2) from the model's
// decisions of that year, each cell in its format.
void FillDecisionHistoryColumn(int lag);

// What is left of the official stock to release after the sales and export rows of a second
// grid column (rows 2, 3, 4 and 8), the stock counted in whole units.
double StockRemainder(const dynamics::GridValues& second);

}  // namespace rules
