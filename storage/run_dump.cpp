/*
 * Converts the text, chart and year state of a run to and from one fixed-layout byte image. A
 * single walk over the fields fixes each offset, and the visitor handed to it decides whether the
 * state is written to the bytes, read from them, or the bytes are only tested. Packing, checking
 * and unpacking therefore cannot disagree about the layout. Unpacking tests nothing itself, so the
 * check has to pass before the live state is overwritten. The walk dereferences the table texts,
 * series labels and chart data even for a check, so these must be allocated first.
 */
#include "storage/run_dump.h"

#include "model/cells.h"
#include "model/state.h"
#include "platform/fixed_string.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/real48.h"

namespace storage {

namespace {

// Offsets of the parts of the dump.
constexpr int kTableLinesAt = 0;
// Each offset is the end of the part before it: 23 tables of 10 lines in 81-byte slots (a length
// byte and 80 characters) take 18630 bytes. Resizing one part moves all those after it.
constexpr int kGroupStatusAt = 18630;
constexpr int kGridTextAt = 21958;
constexpr int kPointCountAt = 28998;
constexpr int kSeriesLabelsAt = 29044;
constexpr int kSnapshotLabelAt = 52084;
constexpr int kSeriesStoresAt = 53108;
constexpr int kSnapshotStoresAt = 58508;
constexpr int kStore19At = 59048;
constexpr int kStore18At = 59108;
constexpr int kYearLabelsAt = 59168;
constexpr int kBlockYearAt = 59218;
constexpr int kFirstRunDoneAt = 59220;

// Walks every field of the dump with its offset; `visit` is told each string, real and word.
template <class Visit>
void WalkDump(Visit& visit) {
  for (int t = 0; t <= 22; ++t) {
    for (int l = 1; l <= 10; ++l) {
      visit.String(kTableLinesAt + 810 * t + 81 * (l - 1), (*statistics::st.tableLines)[t][l]);
    }
  }
  for (int k = 1; k <= 13; ++k)
    visit.String(kGroupStatusAt + 256 * (k - 1), statistics::st.groupStatus[k]);
  for (int a = 1; a <= 2; ++a) {
    for (int b = 1; b <= 2; ++b) {
      for (int c = 1; c <= 11; ++c) {
        for (int d = 1; d <= 10; ++d) {
          // Cells lie in 16-byte slots with d running fastest: a=2, b=1, c=3, d=4 is at 21958 +
          // 3520 + 0 + 320 + 48 = 25846.
          visit.String(kGridTextAt + 3520 * (a - 1) + 1760 * (b - 1) + 160 * (c - 1) + 16 * (d - 1),
                       model::GridCell(a, b, c, d));
        }
      }
    }
  }
  // The last two arguments are the permitted range, which only Checker uses.
  for (int t = 0; t <= 22; ++t)
    visit.Word(kPointCountAt + 2 * t, statistics::st.chartPointCount[t], 0, 10);
  for (int k = 0; k <= 8; ++k) {
    for (int e = 1; e <= 10; ++e) {
      visit.String(kSeriesLabelsAt + 2560 * k + 256 * (e - 1),
                   (*statistics::st.seriesLabels)[k][e]);
    }
  }
  for (int k = 0; k <= 3; ++k)
    visit.String(kSnapshotLabelAt + 256 * k, statistics::st.snapshotLabel[k]);
  statistics::ChartData& charts = *statistics::st.chartData;
  for (int k = 0; k <= 8; ++k) {
    for (int s = 1; s <= 10; ++s) {
      for (int j = 1; j <= 10; ++j) {
        visit.Real(kSeriesStoresAt + 600 * k + 60 * (s - 1) + 6 * (j - 1), charts.series[k][s][j]);
      }
    }
  }
  for (int k = 9; k <= 17; ++k) {
    for (int e = 1; e <= 10; ++e) {
      visit.Real(kSnapshotStoresAt + 60 * (k - 9) + 6 * (e - 1), charts.snapshot[k][e]);
    }
  }
  // Store 19 comes before store 18.
  for (int e = 1; e <= 10; ++e) visit.Real(kStore19At + 6 * (e - 1), charts.snapshot[19][e]);
  for (int e = 1; e <= 10; ++e) visit.Real(kStore18At + 6 * (e - 1), charts.snapshot[18][e]);
  for (int e = 1; e <= 10; ++e) visit.String(kYearLabelsAt + 5 * (e - 1), model::st.yearLabels[e]);
  visit.Word(kBlockYearAt, model::st.blockYear, 1, 5);
  visit.Flag(kFirstRunDoneAt, model::st.firstRunDone);
}

struct Packer {
  uint8_t* dump;
  template <int C>
  void String(int at, const platform::FixedString<C>& text) {
    text.WriteSlot(dump + at);
  }
  // A value beyond the Real48 range raises error 205 here, leaving the dump partly written.
  void Real(int at, double value) { EncodeReal48(value, dump + at); }
  // A flag is kept as the text "YES" or "NO".
  void Flag(int at, bool value) {
    platform::FixedString<3> text;
    text = value ? "YES" : "NO";
    text.WriteSlot(dump + at);
  }
  void Word(int at, int16_t value, int, int) {
    const uint16_t bits = static_cast<uint16_t>(value);
    dump[at] = static_cast<uint8_t>(bits & 0xFF);
    dump[at + 1] = static_cast<uint8_t>(bits >> 8);
  }
};

// Low byte first, and signed: FF FF gives -1, which a lower bound of 0 then rejects.
int16_t WordAt(const uint8_t* dump, int at) {
  return static_cast<int16_t>(static_cast<uint16_t>(dump[at] | (dump[at + 1] << 8)));
}

struct Unpacker {
  const uint8_t* dump;
  template <int C>
  void String(int at, platform::FixedString<C>& text) {
    text.ReadSlot(dump + at);
  }
  void Real(int at, double& value) { value = DecodeReal48(dump + at); }
  void Flag(int at, bool& value) {
    platform::FixedString<3> text;
    text.ReadSlot(dump + at);
    // Any text but "YES" reads as false.
    value = text == "YES";
  }
  void Word(int at, int16_t& value, int, int) { value = WordAt(dump, at); }
};

// Ignores the state values it is passed and keeps just the first fault found; an empty fault means
// the dump passed.
struct Checker {
  const uint8_t* dump;
  std::string fault;
  template <int C>
  void String(int at, const platform::FixedString<C>&) {
    // The first byte of a slot is its text length.
    if (fault.empty() && dump[at] > C) {
      fault = "a text at byte " + std::to_string(at) + " is longer than its place";
    }
  }
  // Nothing to test, since any six bytes decode to a finite number.
  void Real(int, double) {}
  void Flag(int at, bool value) { String(at, platform::FixedString<3>(value ? "YES" : "NO")); }
  void Word(int at, int16_t, int lo, int hi) {
    const int value = WordAt(dump, at);
    if (fault.empty() && (value < lo || value > hi)) {
      fault = "the number at byte " + std::to_string(at) + " is outside " + std::to_string(lo) +
              ".." + std::to_string(hi);
    }
  }
};

}  // namespace

void PackRunDump(uint8_t* dump) {
  Packer packer{dump};
  WalkDump(packer);
}

std::string CheckRunDump(const uint8_t* dump, size_t size) {
  // The size is tested first because the walk reads at fixed offsets without bounds checks.
  if (size != static_cast<size_t>(kRunDumpSize)) {
    return "it is " + std::to_string(size) + " bytes, not " + std::to_string(kRunDumpSize);
  }
  Checker checker{dump, {}};
  WalkDump(checker);
  return checker.fault;
}

RunDumpYear YearOfRunDump(const uint8_t* dump) {
  platform::FixedString<4> label;
  // The fifth year label, at 59168 + 20 = 59188, is read straight from the bytes, so the state
  // stays untouched.
  label.ReadSlot(dump + kYearLabelsAt + 5 * 4);
  platform::FixedString<3> done;
  done.ReadSlot(dump + kFirstRunDoneAt);
  return RunDumpYear{model::YearOfLabel(label.view()), done == "YES"};
}

void UnpackRunDump(const uint8_t* dump) {
  Unpacker unpacker{dump};
  WalkDump(unpacker);
}

}  // namespace storage
