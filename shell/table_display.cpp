#include "shell/table_display.h"

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/presenting.h"
#include "platform/printer.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/key.h"
#include "screen/screen.h"
#include "shell/menu.h"
#include "shell/message_box.h"
#include "shell/state.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace shell {

using namespace statistics;

namespace {

constexpr int kEsc = 27;
constexpr uint8_t kPrinterReadyBits = 0x90;  // not busy, selected
constexpr uint8_t kPrinterExactlyReady = 144;

void CheckTablesAllocated() {
  if (!statistics::st.tableLines || !statistics::st.tableHeads) {
    platform::RaiseRangeError("table text not allocated");
  }
}

// The message box of printing ("Printing..."), on the screen while tables go to the printer
// and at least as long as a run's box.
constexpr int kPrintingBoxMilliseconds = 300;

void ShowPrintingBox() {
  ApplyMenuTextStyle();
  DrawMessageBox(5);
  screen::DrawHeading(2, 2, 1, 4);
  platform::StartHold();
  st.printingBoxShown = true;
}

void ClearPrintingBox() {
  platform::EndHold(kPrintingBoxMilliseconds);
  ClearMessageBox();
  st.printingBoxShown = false;
}

// The vertical offset of heading line k of n, which keeps odd lines a little apart from the
// even ones and the last two lines of an odd count apart from each other.
int HeadingOffset(int k, int n) {
  int d = 0;
  if (k % 2 == 1) d = k < 10 ? 3 : -2;
  if (n % 2 == 1) {
    if (k == n - 1) d = 3;
    if (k == n) d = -2;
  }
  if (!screen::IsColourAdapter()) {
    if (d == 3) d = 2;
    if (d == -2) d = -1;
  }
  return d;
}

}  // namespace

void ShowTable(int t) {
  platform::CheckRange(t, 0, 22, "table number");
  CheckTablesAllocated();
  const int colour = screen::IsEgaVga() ? 7 : 1;
  const int top = 2 * screen::st.maxY / 11;

  screen::DrawBox(0, screen::st.maxX, top, screen::st.maxY, colour, false);
  // The box covers the help and status lines: they must be drawn again.
  screen::st.lastHelpIndex = 0;
  screen::st.lastStatusIndex = 0;
  platform::SetColour(0);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  screen::st.textX = static_cast<int16_t>(screen::st.maxX / 2);

  const int n = statistics::st.tableHeadCount[t];
  for (int k = 1; k <= n; ++k) {
    screen::st.textY =
        static_cast<int16_t>(top + HeadingOffset(k, n) + ((screen::st.maxY / 2 - top) * k) / n);
    platform::DrawText(screen::st.textX, screen::st.textY, (*statistics::st.tableHeads)[t][k]);
  }
  for (int k = 1; k <= 10; ++k) {
    screen::st.textY = static_cast<int16_t>(screen::st.maxY / 2 +
                                            ((screen::st.maxY - screen::st.maxY / 2) / 12) * k);
    platform::DrawText(screen::st.textX, screen::st.textY, (*statistics::st.tableLines)[t][k]);
  }
  screen::ShowStatusLine(2, 1, 0);

  st.lastKey = screen::ReadWholeKey({"table"});

  screen::ClearArea(0, screen::st.maxX, top, screen::st.maxY);
  screen::st.lastHelpIndex = 0;
  screen::st.lastStatusIndex = 0;
  platform::SetColour(colour);
}

void ShowAllTables() {
  st.lastKey = '1';
  for (int s = 1; s <= 13; ++s) {
    for (int t = 0; t <= 22; ++t) {
      if (statistics::st.tableGroup[t] != s || !statistics::st.tableOn[t]) continue;
      // Esc ends the tables, and so does a close of the window, answered by the menu.
      if (st.lastKey == kEsc || st.lastKey == platform::kCloseKey) return;
      ShowTable(t);
    }
  }
}

uint8_t PrinterStatus(int port) {
  if (port != 1) return 0;
  return platform::PrinterPortStatus();
}

void PrintTable(int t) {
  platform::CheckRange(t, 0, 22, "table number");
  CheckTablesAllocated();
  if ((PrinterStatus(1) & kPrinterReadyBits) == kPrinterReadyBits) {
    const bool ownBox = !st.printingBoxShown;
    if (ownBox) ShowPrintingBox();
    platform::PrinterOpen();
    for (int k = 1; k <= statistics::st.tableHeadCount[t]; ++k)
      platform::PrinterWriteLine((*statistics::st.tableHeads)[t][k]);
    for (int k = 1; k <= 10; ++k) {
      const TableLine& line = (*statistics::st.tableLines)[t][k];
      if (!(line == " ")) platform::PrinterWriteLine(line);
    }
    for (int k = 0; k < 4; ++k) platform::PrinterWriteLine(" ");
    platform::PrinterClose();
    if (ownBox) ClearPrintingBox();
    return;
  }
  // Not ready: the box turns red with the message, the help line says what to do, and the box
  // goes with the key.
  const int colour = screen::IsEgaVga() ? 7 : 0;
  platform::SetColour(colour);
  screen::Beep();
  ApplyMenuTextStyle();
  DrawMessageBox(screen::IsEgaVga() ? 4 : 1);
  screen::DrawHeading(2, 2, 1, 5);
  screen::ShowHelpLine(2, 2, 1, 5);
  screen::ShowStatusLine(2, 1, 0);
  screen::ReadWholeKey({"printer"});
  ClearMessageBox();
  st.printingBoxShown = false;
  platform::SetColour(colour);
}

void PrintAllTables() {
  // One printing box for all the tables printed.
  ShowPrintingBox();
  for (int s = 1; s <= 13; ++s) {
    for (int t = 0; t <= 22; ++t) {
      if (statistics::st.tableGroup[t] != s || !statistics::st.tableOn[t]) continue;
      PrintTable(t);
      if (PrinterStatus(1) != kPrinterExactlyReady) {
        if (st.printingBoxShown) ClearPrintingBox();
        return;
      }
    }
  }
  ClearPrintingBox();
}

}  // namespace shell
