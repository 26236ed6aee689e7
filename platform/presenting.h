// When the page reaches the screen during work. The page is presented by itself whenever the
// program waits for a key or pauses; between two waits, work that the player should see (the
// title while the files load, a stage's running box and the solver's progress bar, the saving
// and loading boxes of the saved runs) presents through these. On the headless presenter the
// clock runs only with the pauses, so a headless run never waits and PresentIfDue never
// presents: a page that is never shown costs nothing to present.
#pragma once

namespace platform {

inline constexpr int kFrameMilliseconds = 16;  // at most one present per frame of work

// Presents the page now.
void PresentNow();
// Presents the page when kFrameMilliseconds or more have passed since the page was last
// presented (by anything: a key wait, a pause, PresentNow); cheap enough to call at every step
// of a long operation.
void PresentIfDue();

// A hold keeps what was just drawn on the screen for at least a while: StartHold presents the
// page now and starts the clock; EndHold(ms) then waits, taking window events and presenting,
// until ms have passed since StartHold (at once when they have). A message box that appears and
// goes within one operation is held this way: StartHold when it is drawn, EndHold(300) before
// it is cleared.
void StartHold();
void EndHold(int milliseconds);
// As EndHold, but a key pressed during the wait ends it at once and is taken (an extended key
// whole; a close of the window is left waiting, for the game to answer). True when a key ended
// the hold.
bool EndHoldOrKey(int milliseconds);

}  // namespace platform
