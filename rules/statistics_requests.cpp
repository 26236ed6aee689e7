/*
 * Handles the purchase of statistics with grid cells as the only ledger: price, budget and
 * spending are parsed from text, changed and formatted back. RequestGroup and CancelGroup take the
 * same path: OpenCell checks the place and yields the cell with its markers, ReadMoney and
 * WriteSummary do the accounting, and CopySummaryRow carries the result to the other page.
 * FillSettingsCosts must have put the prices and the budget in place before the first request.
 */
#include "rules/statistics_requests.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/checked.h"
#include "platform/fixed_string.h"
#include "platform/format.h"
#include "rules/year.h"
#include "screen/text_resources.h"

namespace rules {

namespace {

constexpr int kSettingsBranch = 2;
constexpr int kCostColumn = 2;
constexpr int kFirstYearColumn = 3;
constexpr int kLastSummaryColumn = 7;
constexpr int kCostHeading = 35;

// The parts one after another into a cell, cut at its capacity as an assignment cuts. The parts
// may be views of the cell itself.
template <int Capacity>
void SetJoined(platform::FixedString<Capacity>& cell,
               std::initializer_list<std::string_view> parts) {
  // Joined in a local buffer first, since writing straight into the cell could overwrite a part
  // still to be read.
  char text[Capacity];
  size_t n = 0;
  for (const std::string_view part : parts) {
    // Once the buffer is full, take is 0 and the remaining parts drop out.
    const size_t take = std::min(part.size(), static_cast<size_t>(Capacity) - n);
    std::memcpy(text + n, part.data(), take);
    n += take;
  }
  cell.Assign(std::string_view(text, n));
}

// Column 7 is the last to take a request: with the largest lag of 4 its partner cell is column 11,
// the last column of availability markers.
void CheckCell(int page, int column, int row) {
  platform::CheckRange(page, 1, 2, "settings page");
  platform::CheckRange(column, kFirstYearColumn, kLastSummaryColumn, "settings column");
  platform::CheckRange(row, 2, SettingsSummaryRow(page) - 1, "settings row");
}

void CopySummaryRow(int fromPage, int toPage) {
  const int fromRow = SettingsSummaryRow(fromPage);
  const int toRow = SettingsSummaryRow(toPage);
  // Starts at the cost column, so the remaining budget travels along with the spending of the five
  // years.
  for (int c = kCostColumn; c <= kLastSummaryColumn; ++c) {
    model::GridCell(kSettingsBranch, toPage, c, toRow) =
        model::GridCell(kSettingsBranch, fromPage, c, fromRow);
  }
}

int OtherPage(int page) {
  return page == 1 ? 2 : 1;
}

int GroupOfRow(int page, int row) {
  // Counts groups from 0: row 3 of page 2 gives 7 + 1 = 8.
  return 7 * (page - 1) + (row - 2);
}

// Writes the remaining budget and the spending of one year back as numbers.
void WriteSummary(int page, int column, double budget, double spent) {
  const int summaryRow = SettingsSummaryRow(page);
  model::GridCell(kSettingsBranch, page, column, summaryRow) = platform::FormatReal(spent, 7, 0);
  model::GridCell(kSettingsBranch, page, kCostColumn, summaryRow) =
      platform::FormatReal(budget, 7, 0);
}

struct Money {
  double price;
  double budget;
  double spent;
};

Money ReadMoney(int page, int column, int row) {
  const int summaryRow = SettingsSummaryRow(page);
  return Money{model::CellValue(model::GridCell(kSettingsBranch, page, kCostColumn, row)),
               model::CellValue(model::GridCell(kSettingsBranch, page, kCostColumn, summaryRow)),
               model::CellValue(model::GridCell(kSettingsBranch, page, column, summaryRow))};
}

// What a request and a cancellation both start from: the cell checked, the summary row of this
// page made equal to the other's, the markers rebuilt from the texts when they are loaded.
struct CellOfGroup {
  int lag;
  // Both marks are views of the texts in model::st, not copies, so the markers must not be rebuilt
  // while a CellOfGroup is in use.
  std::string_view markA;
  std::string_view markB;
  model::CellText& cell;
};

CellOfGroup OpenCell(int page, int column, int row) {
  CheckCell(page, column, row);
  const int lag = LagOfRow(page, row);
  // The other page's summary overwrites this one's. A caller that changes the money must therefore
  // copy its row back, or the next OpenCell on this page would undo the change.
  CopySummaryRow(OtherPage(page), page);
  if (screen::TextResourcesLoaded()) RebuildMarkers();
  return CellOfGroup{lag, model::st.markA.view(), model::st.markB.view(),
                     model::GridCell(kSettingsBranch, page, column, row)};
}

}  // namespace

bool StatisticsChosenInCells() {
  if (screen::TextResourcesLoaded()) RebuildMarkers();
  const double budget =
      model::CellValue(model::GridCell(kSettingsBranch, 1, kCostColumn, SettingsSummaryRow(1)));
  // The full budget takes the same way through text as the cell did, so that rounding alone cannot
  // make the two differ.
  const double fullBudget =
      model::CellValue(platform::FormatReal(dynamics::st.coefficients.commonParam, 7, 0));
  if (budget < fullBudget) return true;
  // A request for a group priced at 0 leaves the budget whole, so the cells are searched for markA
  // as well.
  const std::string_view a = model::st.markA.view();
  for (int page = 1; page <= 2; ++page) {
    for (int column = kFirstYearColumn; column <= kLastSummaryColumn; ++column) {
      for (int row = 2; row < SettingsSummaryRow(page); ++row) {
        const std::string_view cell = model::GridCell(kSettingsBranch, page, column, row).view();
        // An empty marker would be found in every cell, hence the test before the search.
        if (!a.empty() && cell.find(a) != std::string_view::npos) return true;
      }
    }
  }
  return false;
}

RequestMoney MoneyOfRequest(int page, int row) {
  // The column only has to be a valid one: price and budget do not depend on the year, and the
  // spending read with them is dropped.
  CheckCell(page, kFirstYearColumn, row);
  const Money money = ReadMoney(page, kFirstYearColumn, row);
  return RequestMoney{money.price, money.budget};
}

int SettingsSummaryRow(int page) {
  return platform::CheckRange(page, 1, 2, "settings page") == 1 ? 9 : 8;
}

int LagOfRow(int page, int row) {
  // The bound of 4 keeps column + lag inside the grid for every column that CheckCell admits.
  return platform::CheckRange(dynamics::st.coefficients.groupLag[GroupOfRow(page, row)], 0, 4,
                              "group lag");
}

void RebuildMarkers() {
  SetJoined(model::st.markA, {" ", screen::HeadingText(36).view(), " "});
  SetJoined(model::st.markB, {" ", screen::HeadingText(37).view(), " "});
}

SettingsOutcome RequestGroup(int page, int column, int row) {
  const CellOfGroup c = OpenCell(page, column, row);
  const int lag = c.lag;
  const std::string_view a = c.markA;
  const std::string_view b = c.markB;
  model::CellText& cell = c.cell;
  // A cell that is empty or holds markB alone is still free to request; any other text counts as
  // already requested.
  if (!(cell.empty() || cell == b)) {
    CopySummaryRow(page, OtherPage(page));
    st.infoChosen = true;
    return SettingsOutcome::kAlreadyRequested;
  }
  Money money = ReadMoney(page, column, row);
  // A request the budget cannot pay is refused outright: cells, budget and flags stay as they
  // were.
  if (money.budget - money.price < 0) return SettingsOutcome::kOverBudget;

  // With lag 2, a request in column 3 appends markA there and markB in column 5. If column 5
  // already held markA, it becomes markA markB; a later request in a column 5 holding only markB
  // makes it markB markA.
  SetJoined(cell, {cell.view(), a});
  model::CellText& partner = model::GridCell(kSettingsBranch, page, column + lag, row);
  SetJoined(partner, {partner.view(), b});
  // With lag 0 the partner is the cell itself, so a cell that held markB has now become markB
  // markA markB and is reduced to one of each.
  if (model::IsJoined(cell.view(), {b, a, b}))
    SetJoined(cell, {a, b});  // lag 0 on an available year

  money.budget -= money.price;
  money.spent += money.price;
  WriteSummary(page, column, money.budget, money.spent);
  CopySummaryRow(page, OtherPage(page));
  st.infoChosen = true;
  return SettingsOutcome::kRequested;
}

SettingsOutcome CancelGroup(int page, int column, int row) {
  const CellOfGroup c = OpenCell(page, column, row);
  const int lag = c.lag;
  const std::string_view a = c.markA;
  const std::string_view b = c.markB;
  model::CellText& cell = c.cell;
  if (!(model::HoldsBothMarks(cell.view()) || cell == a)) {
    return SettingsOutcome::kNothingToCancel;
  }
  Money money = ReadMoney(page, column, row);
  money.budget += money.price;
  money.spent -= money.price;
  WriteSummary(page, column, money.budget, money.spent);

  // A markB beside the request came from another year's purchase and has to survive, so only markA
  // is taken out.
  if (model::HoldsBothMarks(cell.view()) || cell == b) {
    cell = b;
  } else {
    cell = "";
  }
  // Removes the markB this request had placed, leaving the partner's own request if it has one.
  // With lag 0 the partner is the same cell: markA markB became markB above and is emptied here.
  model::CellText& partner = model::GridCell(kSettingsBranch, page, column + lag, row);
  if (model::HoldsBothMarks(partner.view())) {
    partner = a;
  } else {
    partner = "";
  }
  CopySummaryRow(page, OtherPage(page));
  st.infoChosen = true;
  return SettingsOutcome::kCancelled;
}

std::vector<BuyReport> BuyStatistics(const std::vector<int>& groups) {
  std::vector<BuyReport> reports;
  reports.reserve(groups.size());
  // Each request is booked before the next is tried, so the order decides who gets the money. A
  // group over the budget does not stop the ones after it, and a repeated group reports
  // kAlreadyRequested.
  for (const int group : groups) {
    // Group 7 falls on page 1, row 8, and group 8 on page 2, row 2. Groups 0 and 14 give rows 1
    // and 8 of those pages, which CheckCell rejects.
    const int page = group <= 7 ? 1 : 2;
    const int row = group <= 7 ? group + 1 : group - 6;
    reports.push_back({group, RequestGroup(page, kFirstYearColumn, row)});
  }
  return reports;
}

void FillSettingsCosts() {
  for (int page = 1; page <= 2; ++page)
    model::GridCell(2, page, 2, 1) = screen::HeadingText(kCostHeading).view();
  // Sets the budget on both summary rows back to the full amount but leaves the year columns
  // alone. Page 2 continues the group index where page 1 stops: its row 2 reads groupParam[7].
  auto price = [](double value) { return platform::FormatReal(value, 7, 0); };
  for (int row = 2; row <= 8; ++row)
    model::GridCell(2, 1, 2, row) = price(dynamics::st.coefficients.groupParam[row - 2]);
  model::GridCell(2, 1, 2, 9) = price(dynamics::st.coefficients.commonParam);
  for (int row = 2; row <= 7; ++row)
    model::GridCell(2, 2, 2, row) = price(dynamics::st.coefficients.groupParam[row + 5]);
  model::GridCell(2, 2, 2, 8) = price(dynamics::st.coefficients.commonParam);
}

}  // namespace rules
