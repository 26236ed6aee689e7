// The status message of the yearly cycle: which message the status line shows for the cycle
// flags and the menu position, kept in the model state so that it travels with the year record.
#pragma once

#include <string_view>

namespace shell {

void ShowStatusMessage(int k);
void UpdateStatusLine(int l1, int l3, int l4);
// The status line after a save: saved, and under which name.
void ShowSavedStatus(std::string_view name);

}  // namespace shell
