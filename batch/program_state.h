// The whole mutable state of the program, taken as a copy and put back: a seeds worker puts
// the state after start-up back before each seed it plays, so that every seed starts from it.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "batch/sim_run.h"
#include "dynamics/state.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "rules/year.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "statistics/chart_store.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/saved_runs.h"
#include "storage/year_record.h"

namespace batch {

template <typename T>
using BlockOf = std::optional<std::remove_pointer_t<T>>;  // a heap block, held by value

// Every value a played year may change, layer by layer, and what start-up set that a year
// reads. The coefficients and texts loaded at start-up are copied too, so that the copy is
// the whole state and not a guess at what a year touches.
struct ProgramState {
  // model: the lagged state of the economy and the player's cells.
  decltype(model::state) state{};
  uint16_t currentYear = 0;
  decltype(model::yearLabelShown) yearLabelShown;
  uint16_t statusMessageNo = 0;
  BlockOf<decltype(model::gridText)> gridText;
  decltype(model::markA) markA;
  decltype(model::markB) markB;
  bool firstRunDone = false;
  int16_t blockYear = 0;
  decltype(model::yearLabels) yearLabels{};

  // dynamics: the run options, the random generator, the coefficients, the solver's values.
  dynamics::State dynamics;

  // statistics: the tables, their headings and what each publication keeps, the chart stores.
  decltype(statistics::tableHeadCount) tableHeadCount{};
  decltype(statistics::tableTitle) tableTitle{};
  decltype(statistics::tableUnit) tableUnit{};
  BlockOf<decltype(statistics::tableHeads)> tableHeads;
  BlockOf<decltype(statistics::chartData)> chartData;
  BlockOf<decltype(statistics::seriesLabels)> seriesLabels;
  decltype(statistics::snapshotLabel) snapshotLabel{};
  decltype(statistics::chartPointCount) chartPointCount{};
  BlockOf<decltype(statistics::tableLines)> tableLines;
  decltype(statistics::tableOn) tableOn{};
  decltype(statistics::tableStage) tableStage{};
  decltype(statistics::tableGroup) tableGroup{};
  decltype(statistics::groupStatus) groupStatus{};
  int16_t lastRowLine = 0;
  decltype(statistics::observedArea) observedArea{};
  decltype(statistics::observedProduction) observedProduction{};
  decltype(statistics::observedRegion2) observedRegion2{};
  decltype(statistics::officialSoldQty) officialSoldQty{};
  double officialSoldTotal = 0;
  double officialUnsoldTotal = 0;
  decltype(statistics::lastRowCells) lastRowCells{};

  // storage: the history files, the record buffer, the saved runs' names.
  platform::RecordFile historyIn;
  platform::RecordFile historyOut;
  std::string historyInName;
  storage::YearRecord recordBuffer{};
  decltype(storage::savedRunNames) savedRunNames{};

  // screen: the adapter and the page's size, the text cursor, the last help and status lines.
  int16_t graphDriver = 0;
  int16_t graphMode = 0;
  int16_t maxX = 0;
  int16_t maxY = 0;
  int16_t textX = 0;
  int16_t textY = 0;
  int16_t lastHelpIndex = 0;
  int16_t lastStatusIndex = 0;
  bool visualBellAlways = false;

  // rules: the cycle's flags. batch: the decisions the last year was asked to take, the
  // warnings not yet written.
  rules::State rules;
  State batch;
};

// A copy of the program's state as it is now.
ProgramState TakeProgramState();
// Puts the state back as it was when `saved` was taken. A heap block that exists in both is
// written in place, so that what points into it stays valid.
void RestoreProgramState(const ProgramState& saved);

}  // namespace batch
