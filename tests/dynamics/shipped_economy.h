// The shipped economy for tests: a scratch game directory with the data files of data/, the
// coefficients of parmfile.txt and the base history replayed into the state (years kept, so the
// first year to play is the one after the last historical year). The test runs inside the
// directory; the directory and its files go when the fixture ends.
#pragma once

#include <string>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/state.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "storage/history.h"
#include "storage/state.h"
#include "tests/support/scratch_dir.h"

namespace econ_test {

inline const char* const kDataFiles[] = {"parmfile.txt", "destin.txt", "histhis.bin",
                                         "HEADFIL1.TXT", "HELPFIL1.TXT"};

class ShippedEconomy {
 public:
  ShippedEconomy() {
    for (const char* name : kDataFiles) {
      platform::CopyFile(platform::JoinPath(std::string(KORANDEL_SOURCE_DIR) + "/data", name),
                         name);
    }
    model::Reset();
    dynamics::Reset();
    dynamics::st.randomSeed = 0;
    screen::LoadTextResources();
    dynamics::LoadParameters();
    dynamics::st.randomMode = "repeatable";
    storage::OpenHistoryFiles();
    storage::ReplayHistory(true, true);
  }
  ~ShippedEconomy() {
    storage::Reset();
    screen::Reset();
  }
  ShippedEconomy(const ShippedEconomy&) = delete;
  ShippedEconomy& operator=(const ShippedEconomy&) = delete;

 private:
  testing_support::ScratchWorkDir dir_;
};

// The decisions of the last year in the state, as the grids start from them.
inline dynamics::GridValues FirstGridNow() {
  return dynamics::DecisionsInState(1, 0);
}
inline dynamics::GridValues SecondGridNow() {
  return dynamics::DecisionsInState(2, 0);
}

// One year as the game plays it, for the year in currentYear; the sales and exports are cut
// in proportion when the stock cannot cover them. Returns SolveYear's answer.
inline bool PlayYear(const dynamics::GridValues& first, dynamics::GridValues second) {
  dynamics::ApplyFirstStageDecisions(first);
  dynamics::SupplyStep(model::YearText(model::st.currentYear), false);
  dynamics::SetStockAvailable();
  const double available = model::st.state[0].stockRelease[0];
  const double wanted = second[2] + second[3] + second[4] + second[8];
  if (wanted > 0.95 * available) {
    const double cut = 0.95 * available / wanted;
    for (int row : {2, 3, 4, 8}) second[row] *= cut;
  }
  dynamics::SettleStockRemainder(second);
  dynamics::ApplySecondStageDecisions(second);
  const bool solved = dynamics::SolveYear();
  if (solved) ++model::st.currentYear;
  return solved;
}

}  // namespace econ_test
