// Table display and printing, and the warning beep.
#pragma once

#include <cstdint>

namespace model {

extern char lastKey;  // the key that ended the last ShowTable

void Beep();
void ShowTable(int t);
void ShowAllTables();
uint8_t PrinterStatus(int port);
void PrintTable(int t);
void PrintAllTables();

}  // namespace model
