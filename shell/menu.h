// The menu engine every screen draws and reads keys with: the key reader, the highlight mover
// shared by menus and grids, the menu colours, and the boxes of the three menu levels. What
// the items open is the main menu's (main_menu.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/draw.h"

namespace shell {

// Reads one key into the last key of the state (st.keyDeltaX ... st.keyConfirm). A close of
// the window is answered first (AnswerClose of message_box.h), and the key after it read. F1 is
// taken here for every screen that reads its keys so: it shows the help of the screen in front,
// and the key after the help box is read.
void ReadCommandKey();
// The help pages of the screen in front, from the menu position: a decision grid and the row
// of its cursor, an information settings page and the group of its cursor, the results
// screen's group list or a group's tables, the load-run list, or else the highlighted menu
// item and the menus' keys.
std::vector<std::string> HelpPagesInFront();
// The last key read moves the cursor (left, right, up or down).
bool KeyMoves();
// Waits until a key is waiting without taking it: the next key read takes the key that
// dismissed a message.
void WaitUntilKeyWaiting();
// The menu palette of a menu or grid kind into st.boxColour, st.highlightColour, st.textColour.
void SetMenuColours(int kind);
void MoveHighlight(int kind, int x0, int xStep, int y0, int yStep, int margin, int colMin,
                   int colMax, int rowMin, int rowMax, int16_t& col, int16_t& row);
void ApplyMenuTextStyle();  // CGA: default font size 1; otherwise st.menuTextStyle
// A list row's two texts in `box`: `left` from its left edge and `right` to its right edge, in
// the menus' style, or both narrower where the two with a gap between them are too wide for
// it. With `right` empty, `left` is centred (narrower when it is too wide).
void DrawRowTexts(const screen::Box& box, std::string_view left, std::string_view right);
// The boxes of the three menu levels: top item i (1..4), level-2 item j under top item l1,
// level-3 item k under top item l1.
screen::Box TopMenuBox(int i);
screen::Box SubMenuBox(int l1, int j);
screen::Box Level3MenuBox(int l1, int k);
// The width of a menu column, the height of a level-2 or level-3 item, the top of level 3.
int MenuWidth();
int SubMenuStep();
int Level3Top();
// Top item i's box with shadow, in `colour`.
void TopBox(int i, int colour);
void DrawTopMenu();
void DrawSubMenu();
void DrawLevel3Menu();

}  // namespace shell
