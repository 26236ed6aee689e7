/*
 * Turns the readable sources of one directory into the four text files the game loads.
 * ReadTextSources runs one reader per source; each reports problems into a shared error list and
 * carries on, so a single run can show many mistakes. Table headings are composed while reading,
 * because only there the column widths are known, and TableHeadsText merely prints them.
 * MakeTextFiles reads everything first and writes only if the error list is empty, so a bad source
 * leaves the output directory untouched.
 */
#include "statistics/table_texts.h"

#include <cstdint>
#include <cstdlib>
#include <set>

#include "model/state.h"
#include "platform/files.h"
#include "platform/runtime_error.h"

namespace statistics {

using namespace model;

namespace {

constexpr int kTitleCapacity = 30;
constexpr int kHeadLineCapacity = 80;
constexpr int kMaxHeadLines = 11;
constexpr int kYearWidth = 6;  // two blanks and a four-digit year start every row

// Strips blanks and tabs only. A text made of nothing else gives an empty string, because the
// first index stops at the end.
std::string Trim(std::string_view text) {
  size_t a = 0;
  size_t b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  return std::string(text.substr(a, b - a));
}

// Empty parts are kept, so n separators give n + 1 parts: "7||menu" splits into "7", "" and
// "menu", and an empty text gives one empty part. Callers rely on this to count fields.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // The end position npos passed as a length takes the rest of the text, which is the last part.
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Accepts digits with blanks or tabs around them and refuses a sign. On false, value keeps what it
// had.
bool ParseInt(std::string_view text, int& value) {
  const std::string s = Trim(text);
  // Six digits at most keep the result within 999999, so atoi cannot overflow.
  if (s.empty() || s.size() > 6) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  value = std::atoi(s.c_str());
  return true;
}

std::vector<std::string> ReadLines(std::string_view path) {
  platform::TextFile file;
  platform::OpenTextRead(file, path);
  std::vector<std::string> lines;
  while (!platform::TextEof(file)) lines.push_back(platform::ReadLine(file));
  platform::CloseText(file);
  return lines;
}

std::string Where(std::string_view file, size_t line) {
  return std::string(file) + ":" + std::to_string(line + 1) + ": ";
}

// A faulty line is reported and left out, and reading goes on with the next. The records keep
// source order; their numbers need not be sorted or complete, since RecordFileBytes places each by
// its number.
std::vector<TextRecord> ReadRecords(std::string_view directory, std::string_view name, int capacity,
                                    std::vector<std::string>& errors) {
  const std::vector<std::string> lines = ReadLines(platform::JoinPath(directory, name));
  std::vector<TextRecord> records;
  std::set<int> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The comment sign counts only in the first column. The blank test comes first, so line[0] is
    // read only on a line that has a character.
    if (Trim(line).empty() || line[0] == '#') continue;
    const std::vector<std::string> parts = Split(line, '|');
    TextRecord record;
    // A "|" inside the text gives a fourth part and is refused here, so a record's text cannot
    // hold one.
    if (parts.size() != 3 || !ParseInt(parts[0], record.number)) {
      errors.push_back(Where(name, i) + "expected number|text|where it is used");
      continue;
    }
    // The text is stored untrimmed: blanks around it are part of the record and count against the
    // capacity.
    record.text = parts[1];
    record.use = Trim(parts[2]);
    // The checks run in this order so that only a number in range enters the set of seen numbers.
    // A number whose text is then refused stays in the set, and a second record with it is still
    // reported as a repeat.
    if (record.number < 1 || record.number > kTextRecords) {
      errors.push_back(Where(name, i) + "record number outside 1..432");
    } else if (!seen.insert(record.number).second) {
      errors.push_back(Where(name, i) + "record " + std::to_string(record.number) + " given twice");
    } else if (static_cast<int>(record.text.size()) > capacity) {
      errors.push_back(Where(name, i) + "record " + std::to_string(record.number) + " has " +
                       std::to_string(record.text.size()) + " characters, more than " +
                       std::to_string(capacity));
    } else if (record.use.empty()) {
      errors.push_back(Where(name, i) + "record " + std::to_string(record.number) +
                       " does not say where it is used");
    } else {
      records.push_back(record);
    }
  }
  return records;
}

// An odd blank goes to the right: 3 characters in width 8 get 2 blanks before and 3 after. A text
// wider than the width comes back uncut, so the length check in ReadTables can report it.
std::string Centred(std::string_view text, int width) {
  const int size = static_cast<int>(text.size());
  const int left = size >= width ? 0 : (width - size) / 2;
  std::string line(left, ' ');
  line += text;
  if (static_cast<int>(line.size()) < width) line.resize(width, ' ');
  return line;
}

// A label over `count` cells starting at cell `first`: centred in dashes over several cells,
// right-aligned over one.
std::string SpanText(std::string_view text, int span, int cells) {
  if (text.empty()) return std::string(span, ' ');
  if (cells == 1) {
    // The text must not be longer than the span, or the blank count would turn negative;
    // ReadTables cuts it to span - 1 beforehand.
    return std::string(span - static_cast<int>(text.size()), ' ') + std::string(text);
  }
  const int inner = span - 1;  // one blank keeps neighbouring spans apart
  const std::string label = " " + std::string(text) + " ";
  // With span 18 and the text "Area", inner is 17 and the label 6, so 5 dashes go left and 6
  // right; with the leading blank that makes 18 again.
  const int left = (inner - static_cast<int>(label.size())) / 2;
  const int right = inner - static_cast<int>(label.size()) - left;
  return " " + std::string(left, '-') + label + std::string(right, '-');
}

// Reads tables.txt: blocks "table N" ... "end" with title, unit, widths, and heading lines
// given as "group", "labels" or "text".
std::vector<TableSource> ReadTables(std::string_view directory, std::vector<std::string>& errors) {
  const std::string name = "tables.txt";
  const std::vector<std::string> lines = ReadLines(platform::JoinPath(directory, name));
  std::vector<TableSource> tables;
  TableSource current;
  bool open = false;
  // Heading lines wait until the widths are known: (kind, argument, line number).
  struct Pending {
    std::string kind;
    std::string argument;
    size_t line;
  };
  std::vector<Pending> pending;

  // Closes a block: composes its heading lines, checks them, stores the table and clears the state
  // for the next block. The table is stored even after an error, so the order and count checks
  // still work for those that follow.
  auto finish = [&](size_t lineNo) {
    // The width of a printed row: eight cells of 9 give 6 + 72 = 78.
    const int rowWidth = [&] {
      int w = kYearWidth;
      for (const int width : current.widths) w += width;
      return w;
    }();
    if (current.widths.empty()) errors.push_back(Where(name, lineNo) + "table without widths");
    current.headLines.push_back(Centred(current.title, rowWidth));
    if (!current.unit.empty())
      current.headLines.push_back(Centred("(" + current.unit + ")", rowWidth));
    // The word "Year" belongs on the last line that names columns. Starting at pending.size()
    // means that a table with only text lines matches none.
    size_t lastColumnLine = pending.size();
    for (size_t p = 0; p < pending.size(); ++p) {
      if (pending[p].kind != "text") lastColumnLine = p;
    }
    for (size_t p = 0; p < pending.size(); ++p) {
      const Pending& item = pending[p];
      if (item.kind == "text") {
        current.headLines.push_back(Centred(Trim(item.argument), rowWidth));
        continue;
      }
      // Both choices are six characters long, so the first column label starts right after the
      // year field.
      std::string line = p == lastColumnLine ? "  Year" : std::string(kYearWidth, ' ');
      const std::vector<std::string> parts = Split(item.argument, '|');
      // Index of the first cell not yet covered by a label on this line.
      size_t cell = 0;
      for (const std::string& part : parts) {
        int cells = 1;
        std::string text = Trim(part);
        if (item.kind == "group") {
          // In a group part such as "3 North" the count ends at the first blank: 3 cells, label
          // "North". A bare "3" has no blank and gives three cells without a label.
          const size_t blank = text.find(' ');
          if (!ParseInt(text.substr(0, blank), cells) || cells < 1) {
            errors.push_back(Where(name, item.line) + "a group starts with its number of cells");
            // ParseInt may have stored 0, so the count is put back to 1 to let the line go on.
            cells = 1;
          }
          text = blank == std::string::npos ? "" : Trim(text.substr(blank));
        }
        // Tested before the widths are summed, which would otherwise read past the last one.
        if (cell + cells > current.widths.size()) {
          errors.push_back(Where(name, item.line) + "more columns than cells");
          break;
        }
        int span = 0;
        for (int c = 0; c < cells; ++c) span += current.widths[cell + c];
        // One cell keeps a blank on its left. A wider span needs 5 characters besides the text:
        // the separating blank, a blank on each side of the label and a dash at each end. Two
        // cells of 9 thus hold 13 characters.
        const int room = cells == 1 ? span - 1 : span - 5;
        if (static_cast<int>(text.size()) > room) {
          errors.push_back(Where(name, item.line) + "\"" + text + "\" is wider than its column");
          // The error is already recorded; cutting the text keeps the fill counts in SpanText from
          // going negative.
          text.resize(room < 0 ? 0 : room);
        }
        line += SpanText(text, span, cells);
        cell += cells;
      }
      if (cell != current.widths.size()) {
        errors.push_back(Where(name, item.line) + "the columns do not cover every cell");
      }
      // A line given too few labels, or left early by the break, is filled up to the row width.
      if (static_cast<int>(line.size()) < rowWidth) line.resize(rowWidth, ' ');
      current.headLines.push_back(line);
    }
    for (const std::string& line : current.headLines) {
      // The table headings in the state hold 80 characters a line and 11 lines a table, the limits
      // tested here and below.
      if (static_cast<int>(line.size()) > kHeadLineCapacity) {
        errors.push_back(Where(name, lineNo) + "a heading line of table " +
                         std::to_string(current.table) + " is longer than 80 characters");
      }
    }
    if (static_cast<int>(current.headLines.size()) > kMaxHeadLines) {
      errors.push_back(Where(name, lineNo) + "table " + std::to_string(current.table) +
                       " has more than 11 heading lines");
    }
    // The number must equal the count of tables stored so far. TableHeadsText writes no table
    // numbers, so position alone tells which table a heading belongs to.
    if (current.table != static_cast<int>(tables.size())) {
      errors.push_back(Where(name, lineNo) + "tables must come in order 0..22");
    }
    tables.push_back(current);
    current = TableSource{};
    pending.clear();
    open = false;
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Trim(line).empty() || line[0] == '#') continue;
    // The key ends at the first blank. A line without one, such as "end", has an empty argument,
    // and an indented line has an empty key and is reported.
    const size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (key == "table") {
      if (open) errors.push_back(Where(name, i) + "table before the end of the previous one");
      current = TableSource{};
      if (!ParseInt(argument, current.table)) errors.push_back(Where(name, i) + "table number");
      open = true;
    } else if (!open) {
      errors.push_back(Where(name, i) + "\"" + key + "\" outside a table block");
    } else if (key == "title") {
      current.title = Trim(argument);
      // A title of 29 characters passes and one of 30 does not. TableHeadsText puts a blank before
      // the title on its line.
      if (static_cast<int>(current.title.size()) + 1 > kTitleCapacity) {
        errors.push_back(Where(name, i) + "title longer than 29 characters");
      }
    } else if (key == "unit") {
      current.unit = Trim(argument);
      if (static_cast<int>(current.unit.size()) > kTitleCapacity) {
        errors.push_back(Where(name, i) + "unit longer than 30 characters");
      }
    } else if (key == "widths") {
      // Widths are separated by exactly one blank, since a double blank gives an empty part that
      // fails as a number. A second widths line adds to the first.
      for (const std::string& part : Split(Trim(argument), ' ')) {
        int width = 0;
        if (!ParseInt(part, width) || width < 1 || width > 9) {
          errors.push_back(Where(name, i) + "a width is a number 1..9");
        } else {
          current.widths.push_back(width);
        }
      }
    } else if (key == "group" || key == "labels" || key == "text") {
      // The line index is kept so that errors found at the end of the block still point to the
      // heading line itself.
      pending.push_back({key, argument, i});
    } else if (key == "end") {
      finish(i);
    } else {
      errors.push_back(Where(name, i) + "unknown line \"" + key + "\"");
    }
  }
  if (open) errors.push_back(name + ": the last table has no end");
  if (tables.size() != static_cast<size_t>(kTables)) {
    errors.push_back(name + ": expected 23 tables, found " + std::to_string(tables.size()));
  }
  return tables;
}

// Reads screens.txt: pages "== NAME" and their lines, each page one the game shows.
std::vector<screen::HelpPage> ReadScreenHelp(std::string_view directory,
                                             std::vector<std::string>& errors) {
  const std::string name = "screens.txt";
  const std::vector<std::string> lines = ReadLines(platform::JoinPath(directory, name));
  const std::vector<std::string> known = screen::HelpPageNames();
  // The set serves the lookups; the vector keeps the order in which missing pages are reported
  // below.
  const std::set<std::string> knownSet(known.begin(), known.end());
  std::vector<screen::HelpPage> pages;
  std::set<std::string> seen;
  bool open = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Trim(line).empty() || line[0] == '#') continue;
    if (line.rfind("==", 0) == 0) {
      const std::string page = Trim(line.substr(2));
      // The page is closed until its name is accepted, so the lines under an unknown or repeated
      // name are not added to the page before it.
      open = false;
      if (knownSet.count(page) == 0) {
        errors.push_back(Where(name, i) + "no screen shows a help page \"" + page + "\"");
      } else if (!seen.insert(page).second) {
        errors.push_back(Where(name, i) + "help page \"" + page + "\" given twice");
      } else {
        pages.push_back(screen::HelpPage{page, {}});
        open = true;
      }
      continue;
    }
    if (!open) {
      // Once a page has been accepted, lines under a refused name are skipped without a further
      // message, as the name was already reported.
      if (pages.empty()) errors.push_back(Where(name, i) + "a line before the first page");
      continue;
    }
    if (static_cast<int>(line.size()) > screen::kHelpLineCapacity) {
      errors.push_back(Where(name, i) + "a help line of " + std::to_string(line.size()) +
                       " characters, more than " + std::to_string(screen::kHelpLineCapacity));
    }
    // Lines are stored untrimmed to keep their indentation. Blank lines were skipped above, so a
    // page never contains one.
    pages.back().lines.push_back(line);
  }
  for (const std::string& page : known) {
    if (seen.count(page) == 0) errors.push_back(name + ": no help page \"" + page + "\"");
  }
  for (const screen::HelpPage& page : pages) {
    if (page.lines.empty()) errors.push_back(name + ": help page \"" + page.name + "\" is empty");
  }
  return pages;
}

}  // namespace

// The error list is not cleared here, so the caller has to pass an empty one if it is to speak for
// this run alone.
TextSources ReadTextSources(std::string_view directory, std::vector<std::string>& errors) {
  TextSources sources;
  sources.headings = ReadRecords(directory, "headings.txt", kHeadingCapacity, errors);
  sources.help = ReadRecords(directory, "help.txt", kHelpCapacity, errors);
  sources.tables = ReadTables(directory, errors);
  sources.screenHelp = ReadScreenHelp(directory, errors);
  return sources;
}

// Fixed slots let a reader find record n at offset (n - 1) * (capacity + 1): with capacity 34,
// record 3 starts at byte 70 and the file has 432 * 35 = 15120 bytes. Numbers without a record
// stay all zero, which reads as length 0.
std::vector<uint8_t> RecordFileBytes(const std::vector<TextRecord>& records, int capacity) {
  const size_t size = static_cast<size_t>(capacity) + 1;
  std::vector<uint8_t> bytes(size * kTextRecords, 0);
  for (const TextRecord& record : records) {
    // Must precede the slot address, which a number outside the range would put outside the
    // buffer.
    platform::CheckRange(record.number, 1, kTextRecords, "record number");
    uint8_t* slot = bytes.data() + size * (record.number - 1);
    // Cutting to the capacity keeps a long text out of the next slot. The capacity must not exceed
    // 255, as the length is stored in one byte.
    const size_t length = record.text.size() > size - 1 ? size - 1 : record.text.size();
    slot[0] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < length; ++i) slot[1 + i] = static_cast<uint8_t>(record.text[i]);
  }
  return bytes;
}

// The count in front of the title tells how many heading lines follow. The unit line is written
// even when empty, so a table with 5 heading lines always takes 7 lines.
std::string TableHeadsText(const std::vector<TableSource>& tables) {
  std::string text;
  for (const TableSource& table : tables) {
    text += std::to_string(table.headLines.size()) + " " + table.title + "\r\n";
    text += table.unit + "\r\n";
    for (const std::string& line : table.headLines) text += line + "\r\n";
  }
  return text;
}

bool MakeTextFiles(std::string_view sourceDirectory, std::string_view outputDirectory,
                   std::vector<std::string>& errors) {
  const TextSources sources = ReadTextSources(sourceDirectory, errors);
  // Errors already in the list on entry also stop the writing.
  if (!errors.empty()) return false;
  platform::WriteBinaryFile(platform::JoinPath(outputDirectory, "HEADFIL1.TXT"),
                            RecordFileBytes(sources.headings, kHeadingCapacity));
  platform::WriteBinaryFile(platform::JoinPath(outputDirectory, "HELPFIL1.TXT"),
                            RecordFileBytes(sources.help, kHelpCapacity));
  platform::WriteTextFile(platform::JoinPath(outputDirectory, "tabheads.txt"),
                          TableHeadsText(sources.tables));
  platform::WriteTextFile(platform::JoinPath(outputDirectory, screen::kScreenHelpFile),
                          screen::ScreenHelpFileText(sources.screenHelp));
  return true;
}

}  // namespace statistics
