// The message boxes: the box of the runs and of the tables' printing, a box with shadow in the
// middle of the screen, its heading drawn in the menus' text style by the caller; and the boxes
// of lines that wait for keys, over whatever the page shows: the questions asked before play
// that is not saved would be lost, and the refusals that say why.
#pragma once

#include <string>
#include <vector>

#include "screen/draw.h"

namespace shell {

screen::Box MessageBoxArea();
// The box in `colour`, and its area cleared again.
void DrawMessageBox(int colour);
void ClearMessageBox();

// ---- Boxes of lines

// The help records of the boxes' texts.
inline constexpr int kEndQuestion = 371;   // "End the game without saving?"
inline constexpr int kEndAnswers = 372;    // "Enter: end, Esc: play on"
inline constexpr int kLoadQuestion = 373;  // loading over play not saved
inline constexpr int kLoadAnswers = 374;
inline constexpr int kFirstStageRun = 375;    // the reasons: the first stage run twice,
inline constexpr int kAlreadyBought = 376;    // a request where the group is requested,
inline constexpr int kFirstStageDue = 377;    // the second stage before the first,
inline constexpr int kNothingToCancel = 378;  // a cancellation where nothing is requested,
inline constexpr int kSettingsShut = 379;     // the statistics settings after stage 1 (two lines),
inline constexpr int kOverBudget = 381;       // a request over the budget (one line),
inline constexpr int kBudgetLeft = 382;       // followed by the budget left
inline constexpr int kGroupCosts = 383;       // and by the group's price
inline constexpr int kPressAKey = 384;        // the last line of every refusal
inline constexpr int kSavedAs = 385;          // the status line after a save, then the name

// How a box of lines was closed.
enum class BoxAnswer { kKey, kEnter, kEsc, kClose };

// The box of `count` lines, and the width its lines may take, in the text of the boxes (the
// default font at size 1).
screen::Box LinesBoxArea(int count);
int LinesBoxTextWidth();

// The lines centred in their box over the page, until a key: a question waits for Enter or Esc
// (another key beeps), a refusal for any key. A close of the window closes either (kClose).
// Then the page, the bottom lines and the drawing settings are given back as they were.
BoxAnswer ShowLinesBox(const std::vector<std::string>& lines, bool question);

// A refusal with its reason: the lines, then "press a key"; it beeps as it opens when `beep`.
// A close of the window while it is up is answered once it is gone (AnswerClose).
void ShowRefusal(std::vector<std::string> lines, bool beep);
// The text of help record `record` as a line of a box.
std::string BoxLine(int record);

// Whether an action that would lose play not saved goes on: at once when nothing would be
// lost (rules::st.playUnsaved), else the question of help records `question` and `answers`:
// Enter goes on, Esc plays on. A close of the window while it is up ends the game at the End
// game question; at another it is answered as a close (AnswerClose) and the action does not go
// on.
bool ConfirmLoss(int question, int answers);
// The answer to a close of the window: the game ends at once when nothing would be lost, else
// the End game question; Enter or a second close ends the game, Esc plays on.
void AnswerClose();

}  // namespace shell
