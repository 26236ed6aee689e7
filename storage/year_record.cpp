/*
 * Moves one year between the live model and its byte record: the two functions that take a record
 * do the conversion, and the pair without arguments runs them on the shared recordBuffer.
 */
#include "storage/year_record.h"

#include "model/state.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/real48.h"
#include "storage/state.h"

namespace storage {

void PackYearRecordInto(YearRecord& record) {
  const double* reals = model::Reals(model::st.state[0]);
  static_assert(6 * model::kRealsPerSlice <= YearRecord::kSize);
  EncodeReals48(reals, model::kRealsPerSlice, record.items);
  for (int t = 0; t < model::kTables; ++t)
    record[kTableOnOffset + t] = statistics::st.tableOn[t] ? 1 : 0;
  // Low byte first: 1990 (0x07C6) is stored as C6, then 07.
  record[kYearOffset] = static_cast<uint8_t>(model::st.currentYear & 0xFF);
  record[kYearOffset + 1] = static_cast<uint8_t>(model::st.currentYear >> 8);
  record[kStatusOffset] = static_cast<uint8_t>(model::st.statusMessageNo & 0xFF);
  record[kStatusOffset + 1] = static_cast<uint8_t>(model::st.statusMessageNo >> 8);
}

void UnpackYearRecordFrom(const YearRecord& record) {
  // All switches are checked before the first assignment, so a bad record leaves the live state
  // whole.
  for (int t = 0; t < model::kTables; ++t) {
    platform::CheckRange(record[kTableOnOffset + t], 0, 1, "year record table switch");
  }
  double* reals = model::Reals(model::st.state[0]);
  DecodeReals48(record.items, model::kRealsPerSlice, reals);
  for (int t = 0; t < model::kTables; ++t)
    statistics::st.tableOn[t] = record[kTableOnOffset + t] == 1;
  model::st.currentYear =
      static_cast<uint16_t>(record[kYearOffset] | (record[kYearOffset + 1] << 8));
  model::st.statusMessageNo =
      static_cast<uint16_t>(record[kStatusOffset] | (record[kStatusOffset + 1] << 8));
  // The label is not in the record; it is derived from the year just restored.
  model::st.yearLabelShown = model::YearText(model::st.currentYear);
}

// Packing leaves the live doubles at full precision, so this rounds them in place.
void RoundSlotToRecord(int lag) {
  RoundToReals48(model::Reals(model::st.state[lag]), model::kRealsPerSlice);
}

void PackYearRecord() {
  PackYearRecordInto(st.recordBuffer);
}
// The buffer must already hold the wanted record.
void UnpackYearRecord() {
  UnpackYearRecordFrom(st.recordBuffer);
}

}  // namespace storage
