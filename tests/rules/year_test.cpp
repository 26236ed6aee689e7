// The rules of a year on the shipped economy, as both the screens and the batch runner call
// them: a refused stage is data and changes nothing, a played year moves the labels, the
// information period and the cycle, and statistics are bought in the cells of their group.
#include "rules/year.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/state.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "rules/run.h"
#include "rules/statistics_requests.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/state.h"
#include "storage/history.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

// Gives each test a newly started run on the shipped data. Tests that loop over cases call NewRun
// and StartRun again, because the fixture does so only once a test.
class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and skips the test body too, so the tests below may rely on
    // the data being there.
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the shipped data is not in data/";
    screen::OpenScreen();
    platform::SetPageUnseen(true);
    rules::NewRun();
    rules::StartRun();
  }
  // The status quo: what the year before decided.
  static dynamics::GridValues LastYear(int grid) { return dynamics::DecisionsInState(grid, -1); }
  // A copy of all reals of state slot 0. The model changes in place, so a before-and-after
  // comparison needs its own values.
  static std::vector<double> SlotZero() {
    const double* reals = model::Reals(model::st.state[0]);
    return std::vector<double>(reals, reals + model::kRealsPerSlice);
  }
  // As a member it is constructed before SetUp runs and destroyed after TearDown, so it is there
  // for the whole test.
  testing_support::ScratchWorkDir dir_;
};

TEST_F(RulesTest, ARefusedStageIsDataAndChangesNothing) {
  struct Case {
    const char* name;
    bool firstStageFirst;  // run the first stage before the refused one
    int grid;              // the stage refused (1 or 2)
    int zeroRow;           // the row set to 0 (0: none)
    rules::Check check;
    int refusedRow;
    rules::TextPath help;
  };
  // Each cause of refusal has its own help path. For an empty row it equals the heading's path,
  // and a first stage run twice expects four zeros.
  const Case cases[] = {
      {"first stage, row 1 empty", false, 1, 1, rules::Check::kRowMissing, 1, {3, 0, 2, 2}},
      {"first stage, row 6 empty", false, 1, 6, rules::Check::kRowMissing, 6, {3, 0, 2, 2}},
      {"second stage before the first", false, 2, 0, rules::Check::kFirstStageDue, 0, {1, 2, 2, 2}},
      {"second stage, row 2 empty", true, 2, 2, rules::Check::kRowMissing, 2, {3, 0, 2, 2}},
      {"first stage a second time", true, 1, 0, rules::Check::kFirstStageRun, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rules::NewRun();
    rules::StartRun();
    if (c.firstStageFirst) {
      ASSERT_EQ(rules::RunFirstStage(LastYear(1)).check, rules::Check::kNone);
    }
    // Taken after the optional first stage, so that what the accepted stage changed is not blamed
    // on the refused one.
    const bool doneBefore = model::st.firstRunDone;
    const std::vector<double> before = SlotZero();
    // Last year's decisions are accepted as they stand, as the played years below show, so the
    // zeroed row is the only thing wrong with them. Rows count from 1, which leaves 0 free to mean
    // none.
    dynamics::GridValues values = LastYear(c.grid);
    if (c.zeroRow != 0) values[c.zeroRow] = 0;
    const rules::Refusal refusal =
        c.grid == 1 ? rules::RunFirstStage(values) : rules::StartSecondStage(values);
    EXPECT_EQ(refusal.check, c.check);
    // The grid is named only when a row is missing. A stage out of turn reports grid 0 and row 0,
    // even though the second grid was handed in.
    EXPECT_EQ(refusal.grid, c.check == rules::Check::kRowMissing ? c.grid : 0);
    EXPECT_EQ(refusal.row, c.refusedRow);
    const rules::TextPath heading{3, 0, 2, 2};  // message 99, the refusal box
    for (const auto& [got, want] : {std::pair{refusal.heading, heading}, {refusal.help, c.help}}) {
      EXPECT_EQ(got.level1, want.level1);
      EXPECT_EQ(got.level2, want.level2);
      EXPECT_EQ(got.level3, want.level3);
      EXPECT_EQ(got.level4, want.level4);
    }
    EXPECT_EQ(model::st.firstRunDone, doneBefore);
    EXPECT_EQ(SlotZero(), before) << "a refused stage put decisions into the model";
  }
}

TEST_F(RulesTest, AYearOfTheRulesMovesTheLabelsThePeriodAndTheCycle) {
  const int year = model::YearOfLabel(model::st.yearLabelShown);
  ASSERT_GT(year, 0);
  ASSERT_EQ(model::st.blockYear, 1);
  // The length before any year closes, from which both halves of the test measure what was
  // written.
  const long records = platform::FileLength(storage::kRunHistoryFile);

  ASSERT_EQ(rules::RunFirstStage(LastYear(1)).check, rules::Check::kNone);
  EXPECT_TRUE(model::st.firstRunDone);
  EXPECT_TRUE(rules::st.firstGridTouched);
  EXPECT_FALSE(rules::StatisticsOpen() && rules::st.infoChosen);
  // The second stage is played in four steps, in this order: StartSecondStage takes the decisions
  // and refuses them until the first stage has run, SolveYear must succeed, PublishSecondStage
  // follows, and CloseYear moves on to the next year.
  ASSERT_EQ(rules::StartSecondStage(LastYear(2)).check, rules::Check::kNone);
  ASSERT_TRUE(dynamics::SolveYear());
  rules::PublishSecondStage();
  rules::CloseYear(/*writeRecord=*/false);

  EXPECT_EQ(model::YearOfLabel(model::st.yearLabelShown), year + 1);
  // Label 5 is the new current year and label 1 lies four years before it: closing 2001 gives 2002
  // and 1998, which is year - 3.
  EXPECT_EQ(model::st.yearLabels[5], platform::FormatInteger(year + 1, 4));
  EXPECT_EQ(model::st.yearLabels[1], platform::FormatInteger(year - 3, 4));
  EXPECT_EQ(model::st.blockYear, 2);
  // The stage flags are cleared with the year, so the next one begins at the first stage again.
  EXPECT_FALSE(model::st.firstRunDone);
  EXPECT_TRUE(rules::st.yearCompleted);
  EXPECT_FALSE(rules::st.firstGridTouched);
  EXPECT_EQ(platform::FileLength(storage::kRunHistoryFile), records) << "no record was asked for";

  // The next year, recorded.
  ASSERT_EQ(rules::RunFirstStage(LastYear(1)).check, rules::Check::kNone);
  ASSERT_EQ(rules::StartSecondStage(LastYear(2)).check, rules::Check::kNone);
  ASSERT_TRUE(dynamics::SolveYear());
  rules::PublishSecondStage();
  rules::CloseYear();
  // Without an argument CloseYear writes the record, and the file grows by exactly one record of
  // fixed size.
  EXPECT_EQ(platform::FileLength(storage::kRunHistoryFile), records + storage::kYearRecordSize);
  EXPECT_EQ(model::YearOfLabel(model::st.yearLabelShown), year + 2);
}

TEST_F(RulesTest, EachGroupIsBoughtInTheCellOfItsRow) {
  // Groups 1..7 are rows 2..8 of page 1, groups 8..13 rows 2..7 of page 2; the current year is
  // column 3.
  struct Case {
    int group, page, row;
  };
  // The first and last group of each page, where a wrong offset would show. The row is group + 1
  // on page 1 and group - 6 on page 2: group 7 is in row 8, group 8 in row 2, group 13 in row 7.
  const Case cases[] = {{1, 1, 2}, {7, 1, 8}, {8, 2, 2}, {13, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // A fresh run for each case, since the summary below expects this one purchase to be all that
    // was spent.
    rules::NewRun();
    rules::StartRun();
    const double budget = dynamics::st.coefficients.commonParam;
    // groupParam counts from 0 and groups from 1, so the price of group 13 is at index 12.
    const double price = dynamics::st.coefficients.groupParam[c.group - 1];
    // The case expects the request to be accepted, so the price must fit the budget.
    ASSERT_LE(price, budget);
    const std::vector<rules::BuyReport> reports = rules::BuyStatistics({c.group});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].group, c.group);
    EXPECT_EQ(reports[0].outcome, rules::SettingsOutcome::kRequested);
    EXPECT_TRUE(rules::st.infoChosen);
    const std::string_view cell = model::GridCell(2, c.page, 3, c.row).view();
    // Only the start of the cell is compared with the mark; what follows it is left open.
    EXPECT_EQ(cell.substr(0, model::st.markA.view().size()), model::st.markA.view());
    // Both summary rows say what is left and what this year spent.
    for (const auto& [page, summary] : {std::pair{1, 9}, {2, 8}}) {
      // The summary is the row after the last group: 9 on page 1, 8 on page 2. Column 2 holds what
      // is left and column 3 what was spent, and both pages show the same totals although the
      // group is on only one of them.
      EXPECT_EQ(model::GridCell(2, page, 2, summary), platform::FormatReal(budget - price, 7, 0));
      EXPECT_EQ(model::GridCell(2, page, 3, summary), platform::FormatReal(price, 7, 0));
    }
  }
}

TEST_F(RulesTest, AGroupPublishedAtTheFirstStageStaysPublishedAfterTheSecond) {
  // Group 5 publishes only at the first stage; group 2 is not bought.
  ASSERT_EQ(rules::BuyStatistics({5}).size(), 1u);
  // The words come from the text resources, so the test holds whatever they say.
  const std::string yes(screen::HeadingText(41).view());
  const std::string no(screen::HeadingText(42).view());
  ASSERT_EQ(rules::RunFirstStage(LastYear(1)).check, rules::Check::kNone);
  // groupStatus is indexed by the group number itself, unlike groupParam.
  EXPECT_EQ(statistics::st.groupStatus[5].view(), yes);
  ASSERT_EQ(rules::StartSecondStage(LastYear(2)).check, rules::Check::kNone);
  ASSERT_TRUE(dynamics::SolveYear());
  rules::PublishSecondStage();
  const struct {
    int group;
    const std::string& status;
  } after[] = {{5, yes}, {2, no}};
  // The second stage must not take back what the first published for group 5, and group 2 still
  // reads no.
  for (const auto& a : after)
    EXPECT_EQ(statistics::st.groupStatus[a.group].view(), a.status) << a.group;
}

TEST_F(RulesTest, AYearPlayedJoinsTheHistoryInTheFormatOfItsCells) {
  dynamics::GridValues first = LastYear(1);
  // Rows 1 to 3 add up to the total in row 8, 100 + 50 + 18 = 168. Row 4 is a price and stays out
  // of the sum.
  first[1] = 100;
  first[2] = 50;
  first[3] = 18;
  first[4] = 3.5;
  ASSERT_EQ(rules::RunFirstStage(first).check, rules::Check::kNone);
  ASSERT_EQ(model::GridCell(1, 1, 6, 4).view(), " 3.5") << "as typed";
  ASSERT_EQ(model::GridCell(1, 1, 6, 8).view(), "168.0") << "the total as the grid shows it";
  ASSERT_EQ(rules::StartSecondStage(LastYear(2)).check, rules::Check::kNone);
  ASSERT_TRUE(dynamics::SolveYear());
  rules::PublishSecondStage();
  // Closing the year moves column 6 to column 5 and writes the numbers anew: 3.5 gains a decimal
  // and 168.0 loses its own.
  rules::CloseYear(/*writeRecord=*/false);
  // Column 5 is last year: the formats of the columns before it (see the history test of the
  // grids: whole tonnes, prices with two decimals).
  EXPECT_EQ(model::GridCell(1, 1, 5, 1).view(), "  100");
  EXPECT_EQ(model::GridCell(1, 1, 5, 4).view(), " 3.50");
  EXPECT_EQ(model::GridCell(1, 1, 5, 8).view(), "  168");
  EXPECT_TRUE(model::GridCell(1, 1, 6, 4).empty()) << "the new year's column starts empty";
}

TEST_F(RulesTest, ALoadedRunTakesTheStatisticsChoiceFromItsCells) {
  // Both cases save after the first stage and differ only in whether a group was bought, so the
  // purchase alone decides if statistics are still open and which message is due.
  const struct {
    const char* name;
    std::vector<int> bought;
    bool openAfterLoad;
    int message;
  } cases[] = {
      {"bought, then the first stage: closed", {5}, false, 4},
      {"nothing bought: still to buy", {}, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rules::NewRun();
    rules::StartRun();
    if (!c.bought.empty()) rules::BuyStatistics(c.bought);
    ASSERT_EQ(rules::RunFirstStage(LastYear(1)).check, rules::Check::kNone);
    ASSERT_TRUE(rules::SaveRun("between").done);
    // A new start of the program, then the load; and a load over a run that chose otherwise.
    for (const bool chosenBefore : {false, true}) {
      rules::NewRun();
      rules::StartRun();
      // Set to either value before the load. The results must be the same both times, which shows
      // that the loaded cells decide and not what the run before had chosen.
      rules::st.infoChosen = chosenBefore;
      ASSERT_TRUE(rules::LoadRun("between").done);
      EXPECT_TRUE(model::st.firstRunDone);
      EXPECT_EQ(rules::StatisticsOpen(), c.openAfterLoad) << chosenBefore;
      EXPECT_EQ(rules::CycleMessage(), c.message) << chosenBefore;
    }
  }
}

TEST_F(RulesTest, PlayIsUnsavedFromAStageOrANewYearUntilASaveOrALoad) {
  // A fresh start has nothing to lose; a refused stage and a bought statistic add nothing.
  EXPECT_FALSE(rules::st.playUnsaved);
  // A zero in row 1 makes the stage refused.
  dynamics::GridValues empty = LastYear(1);
  empty[1] = 0;
  ASSERT_EQ(rules::RunFirstStage(empty).check, rules::Check::kRowMissing);
  rules::BuyStatistics({1});
  EXPECT_FALSE(rules::st.playUnsaved);

  ASSERT_EQ(rules::RunFirstStage(LastYear(1)).check, rules::Check::kNone);
  EXPECT_TRUE(rules::st.playUnsaved) << "the first stage ran";
  ASSERT_TRUE(rules::SaveRun("unsaved").done);
  EXPECT_FALSE(rules::st.playUnsaved) << "just saved";

  ASSERT_EQ(rules::StartSecondStage(LastYear(2)).check, rules::Check::kNone);
  ASSERT_TRUE(dynamics::SolveYear());
  rules::PublishSecondStage();
  rules::CloseYear(/*writeRecord=*/false);
  EXPECT_TRUE(rules::st.playUnsaved) << "the year moved on";
  // A failed save must leave the flag standing, or the player would lose the year without a
  // warning.
  EXPECT_FALSE(rules::SaveRun("x").done) << "a name of one letter is no save";
  EXPECT_TRUE(rules::st.playUnsaved);
  // Goes back to the run saved after the first stage, which is on disk already, so nothing is
  // unsaved.
  ASSERT_TRUE(rules::LoadRun("unsaved").done);
  EXPECT_FALSE(rules::st.playUnsaved) << "just loaded";

  // Moving to a new year counts as play by itself, without any stage.
  rules::AdvanceYear();
  EXPECT_TRUE(rules::st.playUnsaved);
  // NewRun alone clears the flag, before StartRun is called.
  rules::NewRun();
  EXPECT_FALSE(rules::st.playUnsaved) << "a new run";
}

}  // namespace
