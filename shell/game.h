// The start-up of the game after the page is open, up to the main menu.
#pragma once

namespace shell {

// Title, tables and charts, text resources, run options and history, grids and flags, credits,
// year label and the grid text style, in that order.
void StartGame();
// The text style of the settings grids' row headings, fitted to the longest of them.
void FitGridTextStyle();

}  // namespace shell
