// Table display and printing.
#pragma once

#include <cstdint>

namespace shell {

// Draws table t (headings, then its ten lines) on the lower part of the screen, waits for one
// key, keeps it in st.lastKey and clears the area again.
void ShowTable(int t);
// Every table that is on, statistics group by group, until a table is left with Esc.
void ShowAllTables();
// The status byte of a printer port: bit 7 not busy, bit 4 selected. Only port 1 (LPT1)
// exists; any other port reports 0 (no printer).
uint8_t PrinterStatus(int port);
// Prints table t on LPT1 when the printer is ready, else tells the player and waits for a key.
void PrintTable(int t);
// Prints every table that is on, group by group, and stops as soon as the printer status is
// not exactly 144.
void PrintAllTables();

}  // namespace shell
