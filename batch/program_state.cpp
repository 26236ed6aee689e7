#include "batch/program_state.h"

#include "dynamics/state.h"
#include "rules/year.h"

namespace batch {

namespace {

// One list for both directions, so that what is taken is what is put back.
struct Taking {};
struct Putting {};

template <typename T>
void Exchange(Taking, T& kept, const T& live) {
  kept = live;
}

template <typename T>
void Exchange(Putting, const T& kept, T& live) {
  live = kept;
}

template <typename T>
void Exchange(Taking, std::optional<T>& kept, const T* live) {
  if (live == nullptr) {
    kept.reset();
  } else {
    kept = *live;
  }
}

template <typename T>
void Exchange(Putting, const std::optional<T>& kept, T*& live) {
  if (!kept) {
    delete live;
    live = nullptr;
  } else if (live == nullptr) {
    live = new T(*kept);
  } else {
    *live = *kept;
  }
}

template <typename Way, typename Saved>
void ExchangeAll(Way way, Saved& s) {
  Exchange(way, s.state, model::state);
  Exchange(way, s.currentYear, model::currentYear);
  Exchange(way, s.yearLabelShown, model::yearLabelShown);
  Exchange(way, s.statusMessageNo, model::statusMessageNo);
  Exchange(way, s.gridText, model::gridText);
  Exchange(way, s.markA, model::markA);
  Exchange(way, s.markB, model::markB);
  Exchange(way, s.firstRunDone, model::firstRunDone);
  Exchange(way, s.blockYear, model::blockYear);
  Exchange(way, s.yearLabels, model::yearLabels);

  Exchange(way, s.dynamics, dynamics::st);

  Exchange(way, s.tableHeadCount, statistics::tableHeadCount);
  Exchange(way, s.tableTitle, statistics::tableTitle);
  Exchange(way, s.tableUnit, statistics::tableUnit);
  Exchange(way, s.tableHeads, statistics::tableHeads);
  Exchange(way, s.chartData, statistics::chartData);
  Exchange(way, s.seriesLabels, statistics::seriesLabels);
  Exchange(way, s.snapshotLabel, statistics::snapshotLabel);
  Exchange(way, s.chartPointCount, statistics::chartPointCount);
  Exchange(way, s.tableLines, statistics::tableLines);
  Exchange(way, s.tableOn, statistics::tableOn);
  Exchange(way, s.tableStage, statistics::tableStage);
  Exchange(way, s.tableGroup, statistics::tableGroup);
  Exchange(way, s.groupStatus, statistics::groupStatus);
  Exchange(way, s.lastRowLine, statistics::lastRowLine);
  Exchange(way, s.observedArea, statistics::observedArea);
  Exchange(way, s.observedProduction, statistics::observedProduction);
  Exchange(way, s.observedRegion2, statistics::observedRegion2);
  Exchange(way, s.officialSoldQty, statistics::officialSoldQty);
  Exchange(way, s.officialSoldTotal, statistics::officialSoldTotal);
  Exchange(way, s.officialUnsoldTotal, statistics::officialUnsoldTotal);
  Exchange(way, s.lastRowCells, statistics::lastRowCells);

  Exchange(way, s.historyIn, storage::historyIn);
  Exchange(way, s.historyOut, storage::historyOut);
  Exchange(way, s.historyInName, storage::historyInName);
  Exchange(way, s.recordBuffer, storage::recordBuffer);
  Exchange(way, s.savedRunNames, storage::savedRunNames);

  Exchange(way, s.graphDriver, screen::graphDriver);
  Exchange(way, s.graphMode, screen::graphMode);
  Exchange(way, s.maxX, screen::maxX);
  Exchange(way, s.maxY, screen::maxY);
  Exchange(way, s.textX, screen::textX);
  Exchange(way, s.textY, screen::textY);
  Exchange(way, s.lastHelpIndex, screen::lastHelpIndex);
  Exchange(way, s.lastStatusIndex, screen::lastStatusIndex);
  Exchange(way, s.visualBellAlways, screen::visualBellAlways);

  Exchange(way, s.rules, rules::st);
  Exchange(way, s.batch, st);
}

}  // namespace

ProgramState TakeProgramState() {
  ProgramState saved;
  ExchangeAll(Taking{}, saved);
  return saved;
}

void RestoreProgramState(const ProgramState& saved) {
  ExchangeAll(Putting{}, saved);
}

}  // namespace batch
