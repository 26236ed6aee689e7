#include "shell/game.h"

#include "platform/graph.h"
#include "platform/presenting.h"
#include "rules/run.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/title.h"

namespace shell {

namespace {

constexpr int kTitleMilliseconds = 1500;

}  // namespace

void StartGame() {
  ShowTitle();
  platform::StartHold();  // the title reaches the window before the files load

  rules::StartRun();
  screen::PrepareBeep();  // the sound device opens while the title is up
  st.menuTextStyle =
      screen::IsColourAdapter() ? screen::TextStyle{1, 11, 23, 26} : screen::TextStyle{0, 1, 1, 1};

  // The title stays at least kTitleMilliseconds, or until a key, which is taken.
  platform::EndHoldOrKey(kTitleMilliseconds);
  ClearBelowTitle();
  ShowCredits();
  RedrawYearLabel("");
  FitGridTextStyle();
}

void FitGridTextStyle() {
  // The widest heading in pixels at the size the fitting starts from: counted in characters,
  // a heading of wide letters would overrun its cell.
  int widest = 0;
  for (int page = 1; page <= 2; ++page) {
    const int rows = page == 1 ? 9 : 8;
    const int band = 3 * screen::st.maxY / 40;
    for (int i = 2; i <= rows; ++i) {
      const screen::HeadingString& heading =
          screen::HeadingText(screen::MenuPathIndex(2, 1, page, i));
      screen::ApplyTextStyle(screen::FitStartingStyle());
      const int width = platform::TextWidth(heading);
      if (width > widest) {
        widest = width;
        screen::FitTextStyle(heading, 0, screen::st.maxX / 3, band * (page - 1), band * page,
                             st.gridTextStyle);
      }
    }
  }
}

}  // namespace shell
