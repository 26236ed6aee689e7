/*
 * Sets up a run for its first year and moves it to and from saved files, keeping the flags in st
 * in step with what was loaded or saved. NewRun allocates the grids whose cells StartRun then
 * fills, so it has to come first. LoadRun and SaveRun change the flags only when storage reports
 * the operation done.
 */
#include "rules/run.h"

#include <string>

#include "dynamics/decisions.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/saved_runs.h"

namespace rules {

namespace {

constexpr int kNotBoughtHeading = 41;
constexpr size_t kLongestName = 8;

}  // namespace

void NewRun() {
  model::st.gridText.emplace();  // every cell starts empty
  statistics::st.tableOn.Fill(true);
  model::st.firstRunDone = false;
  st = State{};
  model::st.blockYear = 1;
  model::st.yearLabelShown = "";
}

void StartRun() {
  statistics::AllocateChartStore();
  statistics::AllocateTableText();
  statistics::ResetChartStore();
  statistics::ClearTableLines();
  statistics::ReadTableHeads();

  // The texts come before the markers and cost headings below, which are built from heading
  // records, and the run options before FillSettingsCosts, which copies parameters into cells.
  screen::LoadTextResources();
  storage::LoadRunOptions(false);
  FillDecisionHistory();

  for (auto& status : statistics::st.groupStatus)
    status = screen::HeadingText(kNotBoughtHeading).view();
  statistics::st.tableOn.Fill(true);
  RebuildMarkers();
  FillSettingsCosts();

  SetYearLabels(static_cast<uint16_t>(platform::GetDate().year));
  model::st.yearLabelShown = model::st.yearLabels[5];
}

void FillDecisionHistory() {
  for (int lag = 4; lag >= 1; --lag) FillDecisionHistoryColumn(lag);
}

storage::RunFileResult LoadRun(std::string_view name) {
  const storage::RunFileResult result = storage::LoadRun(name);
  if (result.done) {
    // Worked out from the cells, so it must follow the load that replaced them.
    st.infoChosen = StatisticsChosenInCells();
    st.firstGridTouched = false;
    st.yearCompleted = false;
    st.playUnsaved = false;
  }
  model::st.yearLabelShown = model::st.yearLabels[5];
  return result;
}

storage::RunFileResult SaveRun(std::string_view name) {
  std::string padded(name);
  // A name of two letters gains six blanks; the test keeps resize from cutting a longer one.
  if (padded.size() < kLongestName) padded.resize(kLongestName, ' ');
  const storage::RunFileResult result = storage::SaveRun(padded);
  if (result.done) st.playUnsaved = false;
  return result;
}

}  // namespace rules
