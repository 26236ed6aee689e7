// Keyboard: key waiting and read of one key. An extended key gives character 0 and then its
// scan code (72 up, 75 left, 77 right, 80 down, 83 Delete). The page is presented whenever the
// program waits for a key.
#pragma once

namespace platform {

// Scan codes of the extended keys the game reads.
inline constexpr int kScanUp = 72;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanDown = 80;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanF2 = 60;

// What ReadKey gives for a close of the window (no key of the keyboard gives it): the game
// answers it where it reads its keys.
inline constexpr char kCloseKey = 0x1c;

bool KeyPressed();     // presents the page; true when a key is waiting (does not take it)
char ReadKey();        // presents the page and waits for one key
void ResetKeyboard();  // forgets a key looked at by KeyPressed and a pending scan code
// True when the key waiting (as KeyPressed saw it) is a close of the window.
bool CloseWaiting();
// A close read by a wait for any key goes back, to be read again where the game answers it
// (called right after ReadKey gave kCloseKey, before anything looks at the next key).
void PutBackClose();

}  // namespace platform
