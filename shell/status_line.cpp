#include "shell/status_line.h"

#include <string>

#include "model/state.h"
#include "rules/year.h"
#include "screen/help_line.h"
#include "screen/text_resources.h"
#include "shell/message_box.h"

namespace shell {

using screen::ShowStatusLine;

void ShowStatusMessage(int k) {
  model::st.statusMessageNo = static_cast<uint16_t>(k);
  ShowStatusLine(0, k / 4, k % 4);
}

void UpdateStatusLine(int l1, int l3, int l4) {
  if ((l3 != 0 || l4 != 0) && l1 > 1) {
    // Below the top menu of the later items: message 11, while the number of the cycle's
    // message, which travels with the year record, stays as it was.
    const uint16_t previous = model::st.statusMessageNo;
    ShowStatusMessage(11);
    model::st.statusMessageNo = previous;
    return;
  }
  const int k = rules::CycleMessage();
  if (k != 0) ShowStatusMessage(k);
}

void ShowSavedStatus(std::string_view name) {
  screen::ShowStatusText(screen::HelpText(kSavedAs).str() + " " + std::string(name) + ".");
}

}  // namespace shell
