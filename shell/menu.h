// The menu engine every screen draws and reads keys with: the key reader, the highlight mover
// shared by menus and grids, the menu colours, and the boxes of the three menu levels. What
// the items open is the main menu's (main_menu.h).
#pragma once

#include <cstdint>

#include "platform/fixed_string.h"
#include "screen/draw.h"

namespace shell {

// The last key read, rewritten by every ReadCommandKey.
extern int16_t keyDeltaX;
extern int16_t keyDeltaY;
extern platform::FixedString<1> keyEnter;
extern platform::FixedString<1> keyEscape;
extern platform::FixedString<1> keyChar;
extern bool keyDelete;
extern bool keyConfirm;

// The menu palette, set by SetMenuColours.
extern int16_t boxColour;
extern int16_t highlightColour;
extern int16_t textColour;

void ReadCommandKey();
// The last key read moves the cursor (left, right, up or down).
bool KeyMoves();
// Waits until a key is waiting without taking it: the next key read takes the key that
// dismissed a message.
void WaitUntilKeyWaiting();
void SetMenuColours(int kind);
void MoveHighlight(int kind, int x0, int xStep, int y0, int yStep, int margin, int colMin,
                   int colMax, int rowMin, int rowMax, int16_t& col, int16_t& row);
void ApplyMenuTextStyle();  // CGA: default font size 1; otherwise menuTextStyle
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
void ResetMenuState();

}  // namespace shell
