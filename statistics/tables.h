// Published statistics tables: the text store, the table selection and the row catalogue; their
// data live in statistics::st (statistics/state.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"
#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace statistics {

using TableLine = platform::FixedString<80>;

// The cells of one row of table t as numbers, left to right, with the format each is shown in
// (width:decimals, and a "%" after the number for the percent cells).
struct CellFormat {
  int8_t width;
  int8_t decimals;
  bool percent;
};
inline constexpr int kMaxRowCells = 9;
struct RowCells {
  int count = 0;
  double value[kMaxRowCells];
  CellFormat format[kMaxRowCells];
};
// The row that WriteTableRow(t) would write now, as numbers. measured: as published, one
// measurement draw per marked cell in cell order, with the pass's kept values (tables 4, 11 and
// 13) updated. Otherwise the true twin of the row: the same cells of the same lag slots with no
// measurement error, no draw made and nothing kept, so the draws of the run are untouched.
void ComputeRowCells(int t, bool measured, RowCells& cells);
// A cell as a row shows it: the number formatted width:decimals, cut to nine characters, and
// for a percent cell "%" appended and cut to nine again.
std::string CellText(double value, const CellFormat& format);

void PublishTables(int stage);
void SelectTables(int stage);
void ResetTableSelection();
void ScrollTable(int t);
int FirstFreeLine(int t);
void WriteTableRow(int t);
std::string YearLabel(std::string_view yearText, int offset);
void ClearTableLines();
// The table texts and the table headings made where they do not exist yet (all empty).
void AllocateTableText();

// The publication lag of table t: groupLag of its statistics group, 0..4 (else error 201).
int TableLag(int t);
// (X[a] * population[a] + X[b] * population[b]) / (population[a] + population[b]) at lag
// slot `slot`; 0 when both populations are 0.
double PopulationWeightedMean(const model::PerGroup& value, int a, int b, int slot);

}  // namespace statistics
