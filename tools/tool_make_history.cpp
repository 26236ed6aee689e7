// make-history: generates the base history histhis.bin by running the model itself.
//
// Run it in a directory that holds parmfile.txt, HEADFIL1.TXT and HELPFIL1.TXT (a game
// directory, or data/): it reads the coefficients as the game does, builds the starting
// scenario below into all five lag slots, plays six quiet years (no disturbances) under the
// first historical decisions so that every lag holds values the model itself made, then plays
// the ten historical years with the disturbances of repeatable mode and the decisions below.
// It writes the last four quiet years with every table off (the lead-in that fills the lag
// slots of the replay) and one record per historical year. data/history_scenario.md describes the
// same scenario in words.
//
//   make-history [--report] [--continue N] [OUTPUT]
//
// OUTPUT defaults to histhis.bin. --report prints the main figures of every year played;
// --continue N plays N more years of status quo after the history (printed, never written),
// to see where the economy goes when the player repeats the last decisions.
//
// Before a record is written the state is checked for every value that a coming year divides
// by or takes a logarithm of; a failed check names the value and ends the program with exit
// code 1, and nothing is written.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/year_record.h"

namespace {

constexpr int kQuietYears = 6;
constexpr int kHistoryYears = 10;
// The quiet years written before the history, tables off: one for each lag slot.
constexpr int kLeadInYears = 4;
constexpr uint16_t kFirstHistoryYear = 2010;
// After the second-stage run the status line asks the player to look at the results.
constexpr uint16_t kStatusAfterYear = 7;

// ---- The starting scenario (the year before the quiet years) ----

// Groups: 0 landless north, 1 smallholders north, 2 estate farmers south, 3 smallholders
// south, 4 landless south, 5 civil servants, 6 workers and 7 urban poor of the capital.
// Population in thousands of persons.
constexpr double kPopulation[8] = {600, 1800, 120, 1400, 480, 240, 720, 640};
// Land in thousands of hectares (the producers'; the landless north and south keep gardens).
constexpr double kLand[8] = {25, 466, 110, 234, 20, 0, 0, 0};
// Yearly consumption per person in kg: maize, cassava.
constexpr double kMaizePerPerson[8] = {140, 160, 180, 160, 140, 130, 140, 125};
constexpr double kCassavaPerPerson[8] = {160, 150, 80, 160, 170, 50, 110, 140};
// Prices per kg in domestic currency: maize, cassava and cotton on the markets of the three
// regions (cotton has no market: its price only carries the producers' expectations).
constexpr double kMarketPrice[3] = {1.20, 0.50, 3.20};
// World prices in foreign currency per kg (maize, cassava, cotton), of the farm input, the
// interest rate, the exchange rate (domestic per foreign) and the handling cost per kg.
constexpr double kWorldPrice[3] = {0.55, 0.22, 1.50};
constexpr double kInputWorldPrice = 0.35;
constexpr double kInterestRate = 0.05;
constexpr double kExchangeRate = 2.00;
constexpr double kHandlingCost = 0.08;
// Foreign reserves (million foreign currency) and government cash (million domestic; the
// government starts in debt, which its surplus services).
constexpr double kForeignReserves = 60;
constexpr double kGovernmentCash = -3500;
// Official maize stock carried into the first year, in the capital (kt).
constexpr double kCarriedStock = 150;
// Nutrition indexes before the first year.
constexpr double kNutritionMean = 98;
constexpr double kNutritionShortfall = 0.05;

// ---- The decisions of the historical years ----

struct YearDecisions {
  double inputAllocation[3];  // groups 1, 2, 3 (kt)
  double buyingPriceMaize;
  double buyingPriceCotton;
  double inputPrice;
  double importMaize;  // kt
  double transferLevel;
  double salesQty[3];  // kt, regions 0, 1, 2
  double sellingPrice[3];
  double exportMaize;  // kt
};

// Year 1 also rules the quiet years. The government raises the input allocations with the
// farm population, lifts the maize buying price in year 4 and the cotton price in year 6,
// raises the input price in year 7 and the transfers in year 8, and imports more maize after
// the dry years.
constexpr YearDecisions kHistory[kHistoryYears] = {
    {{53, 56, 34}, 1.20, 3.40, 0.70, 55, 30.0, {20, 30, 120}, {1.00, 1.00, 0.90}, 0},
    {{54, 57, 35}, 1.20, 3.40, 0.70, 55, 30.0, {20, 30, 120}, {1.00, 1.00, 0.90}, 0},
    {{55, 58, 35}, 1.20, 3.40, 0.70, 60, 30.0, {20, 30, 125}, {1.00, 1.00, 0.90}, 0},
    {{56, 58, 36}, 1.25, 3.40, 0.70, 60, 30.0, {20, 30, 125}, {1.00, 1.00, 0.90}, 0},
    {{57, 59, 37}, 1.25, 3.40, 0.70, 60, 30.0, {22, 32, 125}, {1.00, 1.00, 0.95}, 0},
    {{58, 60, 37}, 1.25, 3.50, 0.70, 60, 30.0, {22, 32, 130}, {1.00, 1.00, 0.95}, 0},
    {{59, 61, 38}, 1.25, 3.50, 0.75, 75, 30.0, {22, 32, 130}, {1.00, 1.00, 0.95}, 0},
    {{60, 62, 39}, 1.25, 3.50, 0.75, 75, 32.0, {22, 32, 130}, {1.05, 1.05, 0.95}, 0},
    {{61, 63, 39}, 1.25, 3.50, 0.75, 80, 32.0, {22, 32, 135}, {1.05, 1.05, 0.95}, 0},
    {{62, 64, 40}, 1.25, 3.50, 0.75, 80, 32.0, {22, 32, 135}, {1.05, 1.05, 0.95}, 0},
};

[[noreturn]] void Fail(const std::string& message) {
  std::printf("make-history: %s\n", message.c_str());
  std::exit(1);
}

dynamics::GridValues FirstGrid(const YearDecisions& d) {
  dynamics::GridValues v{};
  for (int k = 0; k < 3; ++k) v[1 + k] = d.inputAllocation[k];
  v[4] = d.buyingPriceMaize;
  v[5] = d.buyingPriceCotton;
  v[6] = d.inputPrice;
  v[7] = d.importMaize;
  v[8] = d.inputAllocation[0] + d.inputAllocation[1] + d.inputAllocation[2];
  return v;
}

dynamics::GridValues SecondGrid(const YearDecisions& d) {
  dynamics::GridValues v{};
  v[1] = d.transferLevel;
  for (int g = 0; g < 3; ++g) {
    v[2 + g] = d.salesQty[g];
    v[5 + g] = d.sellingPrice[g];
  }
  v[8] = d.exportMaize;
  return v;
}

// The values of the scenario that no model step computes, in slot 0.
void SetScenarioInputs() {
  model::Slice& s = model::st.state[0];
  for (int m = 0; m < 3; ++m) s.worldPrice[m] = kWorldPrice[m];
  s.inputWorldPrice = kInputWorldPrice;
  s.interestRate = kInterestRate;
  s.exchangeRate = kExchangeRate;
  s.handlingCost = kHandlingCost;
  s.foreignReserves = kForeignReserves;
  s.governmentCash = kGovernmentCash;
  for (int k = 0; k < 8; ++k) {
    s.population[k] = kPopulation[k];
    s.households[k] = kPopulation[k] / dynamics::st.coefficients.householdSize[k];
    s.landArea[k] = kLand[k];
    s.migrants[k] = 0;
    s.nutritionMeanA[k] = kNutritionMean;
    s.nutritionMeanB[k] = kNutritionMean;
    s.nutritionShortfallA[k] = kNutritionShortfall;
    s.nutritionShortfallB[k] = kNutritionShortfall;
  }
  for (int g = 0; g < 3; ++g) {
    for (int m = 0; m < 3; ++m) {
      s.marketPrice[m][g] = kMarketPrice[m];
      s.expectedPrice[m][g] = kMarketPrice[m];
      s.consumerPrice[m][g] = kMarketPrice[m];
    }
    // Cassava has no official sales; its selling price only keeps the solver's steps sound.
    s.officialSellingPrice[1][g] = kMarketPrice[1];
  }
  s.naturalInput[1] = 525;
  s.naturalInput[2] = 900;
  s.naturalInput[3] = 900;
  for (int k = 0; k < 8; ++k) {
    const double size = dynamics::st.coefficients.householdSize[k];
    s.consumerSpending[0][k] = kMaizePerPerson[k] * size * kMarketPrice[0] / 1000.0;
    s.consumerSpending[1][k] = kCassavaPerPerson[k] * size * kMarketPrice[1] / 1000.0;
  }
}

void FillAllSlots() {
  for (int l = model::kOldestSlot; l < 0; ++l) model::st.state[l] = model::st.state[0];
}

// The starting scenario in all five slots: the inputs above, and everything else computed by
// the model's own steps from them, twice, so that the producers' price of maize mixes official
// and market sales as the model splits them.
void BuildStartingState(const YearDecisions& first) {
  model::Reset();
  model::st.currentYear = kFirstHistoryYear - kQuietYears - 1;
  SetScenarioInputs();
  dynamics::ApplyFirstStageDecisions(FirstGrid(first));
  dynamics::GridValues second = SecondGrid(first);
  dynamics::ApplySecondStageDecisions(second);
  // The stock the year before left over beyond its sales returns to the capital's store.
  model::st.state[0].stockRelease[0] = kCarriedStock;
  for (int k = 1; k <= 3; ++k) {
    // Before the first pass: the split of maize sales at equal official and market prices.
    model::st.state[0].production[0][k] = 1;
    model::st.state[0].soldOfficially[0][k] = dynamics::st.coefficients.saleShareBase[k];
    model::st.state[0].soldToMarket[0][k] = 1 - dynamics::st.coefficients.saleShareBase[k];
  }
  for (int k = 0; k < 8; ++k) model::st.state[0].householdIncome[k] = 1;
  FillAllSlots();
  for (int pass = 0; pass < 2; ++pass) {
    dynamics::UpdateExpectations();
    dynamics::PlanProduction();
    dynamics::Produce();
    dynamics::SellProduce();
    dynamics::UpdateStocks();
    dynamics::StartSolve();
    dynamics::ComputeIncomes();
    dynamics::AggregateDemand();
    dynamics::UpdateConsumerPrices();
    dynamics::CloseOfficialStocks();
    dynamics::ExternalAccount();
    dynamics::GovernmentBudget();
    FillAllSlots();
  }
}

void PlayYear(uint16_t year, const YearDecisions& d, bool draws) {
  dynamics::ApplyFirstStageDecisions(FirstGrid(d));
  dynamics::SupplyStep(model::YearText(year), !draws);
  dynamics::SetStockAvailable();
  dynamics::GridValues second = SecondGrid(d);
  if (dynamics::SettleStockRemainder(second) != 0) {
    Fail("the official stock of " + std::to_string(year) + " cannot cover the sales decided");
  }
  dynamics::ApplySecondStageDecisions(second);
  if (!dynamics::SolveYear()) Fail("the markets of " + std::to_string(year) + " do not clear");
}

// Energy per person and day of group k, as the nutrition indicators count it.
double Energy(int k) {
  const model::Slice& s = model::st.state[0];
  const int g = model::RegionOfGroup(k);
  const double size = dynamics::st.coefficients.householdSize[k];
  double energy = 0, rest = s.householdIncome[k];
  for (int m = 0; m <= 1; ++m) {
    energy += dynamics::st.coefficients.energyContent[m] * s.consumerSpending[m][k] * 1000 /
              (s.consumerPrice[m][g] * size * 365);
    rest -= s.consumerSpending[m][k];
  }
  return energy + 3000 * (1 - std::exp(-1000 * rest / (size * 365) * 1000 / 3000));
}

void Report(uint16_t year) {
  const model::Slice& s = model::st.state[0];
  std::printf("     energy");
  for (int k = 0; k < 8; ++k) std::printf(" %5.0f", Energy(k));
  std::printf("  maize kg");
  for (int k = 0; k < 8; ++k) {
    std::printf(" %4.0f", s.consumerSpending[0][k] * 1e6 /
                              (s.consumerPrice[0][model::RegionOfGroup(k)] * s.population[k] /
                               s.households[k]) /
                              1000);
  }
  std::printf("\n");
  double stock = s.officialStock[0][0] + s.officialStock[0][1] + s.officialStock[0][2];
  std::printf(
      "%4u maize %5.2f %5.2f %5.2f cassava %5.2f %5.2f %5.2f | inc %5.2f %5.2f %5.2f %5.2f %5.2f"
      " %5.2f %5.2f %5.2f | shortA %4.1f%% %4.1f%% %4.1f%% %4.1f%% %4.1f%% %4.1f%% | budget %7.1f "
      "cash %8.1f reserves %7.1f"
      " exch %5.2f | stock %5.0f prod %4.0f %4.0f %4.0f steps %d it %d\n",
      year, s.marketPrice[0][0], s.marketPrice[0][1], s.marketPrice[0][2], s.marketPrice[1][0],
      s.marketPrice[1][1], s.marketPrice[1][2], s.householdIncome[0], s.householdIncome[1],
      s.householdIncome[2], s.householdIncome[3], s.householdIncome[4], s.householdIncome[5],
      s.householdIncome[6], s.householdIncome[7], 100 * s.nutritionShortfallA[0],
      100 * s.nutritionShortfallA[1], 100 * s.nutritionShortfallA[3],
      100 * s.nutritionShortfallA[4], 100 * s.nutritionShortfallA[6],
      100 * s.nutritionShortfallA[7], s.budgetBalance, s.governmentCash, s.foreignReserves,
      s.exchangeRate, stock, s.production[0][1] + s.production[0][2] + s.production[0][3],
      s.production[1][1] + s.production[1][2] + s.production[1][3],
      s.production[2][1] + s.production[2][2] + s.production[2][3], dynamics::st.stepCount,
      dynamics::st.iterations);
}

int Run(int argc, char** argv) {
  bool report = false;
  int moreYears = 0;
  std::string output = "histhis.bin";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--report") {
      report = true;
    } else if (arg == "--continue" && i + 1 < argc) {
      moreYears = std::atoi(argv[++i]);
      report = true;
    } else if (!arg.empty() && arg[0] == '-') {
      Fail("usage: make-history [--report] [--continue N] [OUTPUT]");
    } else {
      output = arg;
    }
  }

  screen::LoadTextResources();
  dynamics::Reset();
  dynamics::LoadParameters();

  BuildStartingState(kHistory[0]);
  if (const std::string bad = dynamics::FirstUnsafeValue(); !bad.empty()) {
    Fail("the starting scenario leaves " + bad + " unsafe");
  }
  dynamics::st.randomMode = "";
  uint16_t year = kFirstHistoryYear - kQuietYears;
  // The last quiet years are written too, with every table off: replayed before the history
  // they fill the lag slots, so that every published row of a historical year, whatever its
  // publication lag, shows a year the model made.
  std::vector<uint8_t> bytes;
  statistics::st.tableOn.Fill(false);
  model::st.statusMessageNo = kStatusAfterYear;
  for (int i = 0; i < kQuietYears; ++i, ++year) {
    PlayYear(year, kHistory[0], false);
    if (report) Report(year);
    if (i >= kQuietYears - kLeadInYears) {
      storage::YearRecord record{};
      storage::PackYearRecordInto(record);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
  }

  dynamics::st.randomMode = "repeatable";
  statistics::st.tableOn.Fill(true);
  for (int i = 0; i < kHistoryYears; ++i, ++year) {
    PlayYear(year, kHistory[i], true);
    if (report) Report(year);
    if (const std::string bad = dynamics::FirstUnsafeValue(); !bad.empty()) {
      Fail("year " + std::to_string(year) + " leaves " + bad + " unsafe");
    }
    storage::YearRecord record{};
    storage::PackYearRecordInto(record);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  if (report) {
    const model::Slice& s = model::st.state[0];
    std::printf(
        "budget: maize %.1f cotton %.1f input %.1f other %.1f tax %.1f transfers %.1f interest "
        "%.1f = %.1f\n",
        s.officialTradeBalance[0], s.officialTradeBalance[2], s.inputAccount, s.otherRevenue,
        s.taxRevenue, -s.transferCost, s.cashInterest, s.budgetBalance);
    std::printf("external: maize %.1f cotton %.1f input %.1f other %.1f interest %.1f = %.1f\n",
                s.netExportValue[0], s.netExportValue[2], s.inputImportCost, s.otherForeignFlow,
                s.reserveInterest, s.externalBalance);
    std::printf(
        "official: purchases %.1f %.1f imports %.1f sold %.1f %.1f %.1f unsold %.1f %.1f %.1f\n",
        s.officialPurchasesByRegion[0][0], s.officialPurchasesByRegion[0][1], s.importQty[0],
        s.officialSalesValue[0][0] / s.officialSellingPrice[0][0],
        s.officialSalesValue[0][1] / s.officialSellingPrice[0][1],
        s.officialSalesValue[0][2] / s.officialSellingPrice[0][2], s.officialUnsold[0][0],
        s.officialUnsold[0][1], s.officialUnsold[0][2]);
    std::printf("input use %.1f %.1f %.1f of %.1f %.1f %.1f\n",
                s.inputUse[0][1] + s.inputUse[1][1] + s.inputUse[2][1],
                s.inputUse[0][2] + s.inputUse[1][2] + s.inputUse[2][2],
                s.inputUse[0][3] + s.inputUse[1][3] + s.inputUse[2][3], s.inputAllocation[1],
                s.inputAllocation[2], s.inputAllocation[3]);
    std::printf("areas");
    for (int k = 1; k <= 3; ++k)
      std::printf(" | %.1f %.1f %.1f of %.1f", s.cropArea[0][k], s.cropArea[1][k], s.cropArea[2][k],
                  s.landArea[k]);
    std::printf("\npopulation");
    for (int k = 0; k < 8; ++k) std::printf(" %.0f", s.population[k]);
    std::printf("\n");
  }
  for (int i = 0; i < moreYears; ++i, ++year) {
    PlayYear(year, kHistory[kHistoryYears - 1], true);
    Report(year);
    if (const std::string bad = dynamics::FirstUnsafeValue(); !bad.empty()) {
      Fail("status quo year " + std::to_string(year) + " leaves " + bad + " unsafe");
    }
  }
  platform::WriteBinaryFile(output, bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const platform::RuntimeError& error) {
    return platform::ReportRuntimeError(error);
  }
}
