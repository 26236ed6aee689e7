// Published statistics tables: the text store, the table selection and the row catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace model {

using TableLine = platform::FixedString<80>;

// tableLines[t][line], line 1 the oldest row; a line of one blank is free.
extern platform::Array<platform::Array<TableLine, 1, 10>, 0, 22>* tableLines;
// Which tables get a row in the current publication pass; also stored in every year record.
extern platform::Array<bool, 0, 22> tableOn;
extern platform::Array<uint8_t, 0, 22> tableStage;
extern platform::Array<int16_t, 0, 22> tableGroup;
extern platform::Array<platform::FixedString<255>, 1, 13> groupStatus;
extern int16_t lastRowLine;

void PublishTables(int stage);
void SelectTables(int stage);
void ResetTableSelection();
void ScrollTable(int t);
int FirstFreeLine(int t);
void WriteTableRow(int t);
std::string YearLabel(std::string_view yearText, int offset);
void ClearTableLines();
void AllocateTableText();

}  // namespace model
