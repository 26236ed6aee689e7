// make-man README OUTDIR VERSION: the manual pages korandel.6 and korandel-sim.6, made from the
// README's own sections (its introduction, the command lines, the installed game's folders and
// the exit codes), so that the options and exit codes are written in one place.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/runtime_error.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

int HeadingLevel(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && line[n] == '#') ++n;
  return n > 0 && n < line.size() && line[n] == ' ' ? static_cast<int>(n) : 0;
}

// The lines under the heading `title` up to the next heading of its level or above; a README
// without it is an error, so that a renamed section cannot leave a page empty.
std::vector<std::string> Section(const std::vector<std::string>& lines, std::string_view title) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const int level = HeadingLevel(lines[i]);
    if (level == 0 || std::string_view(lines[i]).substr(level + 1) != title) continue;
    std::vector<std::string> body;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const int next = HeadingLevel(lines[j]);
      // The introduction under the title ends at the first heading of any level.
      if (next > 0 && (next <= level || level == 1)) break;
      body.push_back(lines[j]);
    }
    return body;
  }
  std::fprintf(stderr, "make-man: the README has no section \"%.*s\"\n",
               static_cast<int>(title.size()), title.data());
  platform::RaiseRuntimeError(100, "README section");
}

// Markdown's inline marks as the roff of a manual page: `code` bold, *words* italic, links as
// their text; the characters roff reads itself escaped.
std::string Inline(std::string_view text) {
  std::string out;
  bool code = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '`') {
      out += code ? "\\fR" : "\\fB";
      code = !code;
    } else if (!code && c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      ++i;
    } else if (!code && c == '*') {
      // An emphasis mark; a lone star (a product) stays.
      const size_t close = text.find('*', i + 1);
      if (close != std::string_view::npos && close > i + 1 && text[i + 1] != ' ') {
        out += "\\fI" + Inline(text.substr(i + 1, close - i - 1)) + "\\fR";
        i = close;
      } else {
        out += '*';
      }
    } else if (!code && c == '[') {
      const size_t mid = text.find("](", i);
      const size_t close = mid == std::string_view::npos ? mid : text.find(')', mid);
      if (close == std::string_view::npos) {
        out += '[';
      } else {
        out += Inline(text.substr(i + 1, mid - i - 1));
        i = close;
      }
    } else if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (text.substr(i, 3) == "\xE2\x80\x94") {
      out += "\\(em";
      i += 2;
    } else if (text.substr(i, 3) == "\xE2\x80\xA6") {
      out += "...";
      i += 2;
    } else {
      out += c;
    }
  }
  if (code) out += "\\fR";
  return out;
}

// A line of text as roff reads it: a leading dot or quote would be a request.
std::string TextLine(const std::string& text) {
  return !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" + text : text;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  bool code = false;
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '`') code = !code;
    if (row[i] == '|' && !code) {
      while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

// What a section's lines say, as roff: paragraphs, indented code, lists and tables (each row a
// tagged paragraph, its first cell the tag): all of them, or what comes before the section's
// first table, that table, or what comes after it.
enum class Take { kAll, kBeforeFirstTable, kFirstTable, kAfterFirstTable };
std::string Roff(const std::vector<std::string>& lines, Take take) {
  std::string out;
  std::string paragraph;
  int tables = 0;
  bool inTable = false;
  const auto wanted = [&] {
    if (take == Take::kAll) return true;
    if (take == Take::kBeforeFirstTable) return tables == 0;
    if (take == Take::kFirstTable) return inTable && tables == 1;
    return tables >= 1 && !(inTable && tables == 1);
  };
  const auto flush = [&] {
    if (!paragraph.empty() && wanted()) out += ".PP\n" + TextLine(Inline(paragraph)) + "\n";
    paragraph.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool row = !line.empty() && line[0] == '|';
    if (row && !inTable) {
      flush();
      inTable = true;
      ++tables;
      ++i;  // the header row; the separator follows
      continue;
    }
    if (inTable && !row) inTable = false;
    if (row) {
      if (!wanted()) continue;
      const std::vector<std::string> cells = Cells(line);
      if (cells.size() < 2) continue;
      out += ".TP\n" + TextLine(Inline(cells[0])) + "\n" + TextLine(Inline(cells[1])) + "\n";
      continue;
    }
    if (line.rfind("    ", 0) == 0) {
      flush();
      std::string block;
      for (; i < lines.size() && (lines[i].rfind("    ", 0) == 0 || lines[i].empty()); ++i) {
        block += TextLine(Inline(lines[i].size() > 4 ? lines[i].substr(4) : "")) + "\n";
      }
      --i;
      while (block.size() >= 2 && block.substr(block.size() - 2) == "\n\n") block.pop_back();
      if (wanted()) out += ".PP\n.RS\n.nf\n" + block + ".fi\n.RE\n";
      continue;
    }
    if (line.empty() || line.rfind("![", 0) == 0 || HeadingLevel(line) > 0) {
      flush();
      if (HeadingLevel(line) > 0 && wanted()) {
        out += ".SS " + Inline(line.substr(HeadingLevel(line) + 1)) + "\n";
      }
      continue;
    }
    if (line.rfind("- ", 0) == 0 ||
        (line.size() > 3 && line[0] >= '1' && line[0] <= '9' && line[1] == '.' && line[2] == ' ')) {
      flush();
      if (wanted()) {
        std::string item = line.substr(line.find(' ') + 1);
        while (i + 1 < lines.size() && lines[i + 1].rfind("  ", 0) == 0 &&
               lines[i + 1].rfind("    ", 0) != 0) {
          const std::string& more = lines[++i];
          item += " " + more.substr(more.find_first_not_of(' '));
        }
        out += ".IP \\(bu 2\n" + TextLine(Inline(item)) + "\n";
      }
      continue;
    }
    paragraph += (paragraph.empty() ? "" : " ") + line;
  }
  flush();
  return out;
}

std::string Header(const std::string& name, const std::string& version, const std::string& what) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return ".TH " + upper + " 6 \"\" \"" + name + " " + version + "\" \"Games\"\n.SH NAME\n" + name +
         " \\- " + what + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-man README OUTDIR VERSION\n");
    return 64;
  }
  try {
    const std::vector<uint8_t> bytes = platform::ReadBinaryFile(argv[1]);
    const std::vector<std::string> readme = Lines(std::string(bytes.begin(), bytes.end()));
    const std::string folder = argv[2];
    const std::string version = argv[3];
    const std::string files =
        ".SH FILES\n" +
        Roff(Section(readme, "Where an installed game keeps its files"), Take::kAll) +
        Roff(Section(readme, "Uninstall"), Take::kAll);
    const std::string exits =
        ".SH \"EXIT STATUS\"\n" + Roff(Section(readme, "Exit codes"), Take::kAll);

    std::string game = Header("korandel", version, "a simulation game of an agricultural economy");
    game +=
        ".SH SYNOPSIS\n.B korandel\n[\\fB\\-\\-fullscreen\\fR] [\\fB\\-\\-window\\fR "
        "\\fIW\\fBx\\fIH\\fR] [\\fB\\-\\-adapter\\fR \\fBvga\\fR|\\fBega\\fR|\\fBcga\\fR|"
        "\\fBhercules\\fR]\n.br\n.B korandel\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n";
    game += ".SH DESCRIPTION\n" + Roff(Section(readme, "KORANDEL"), Take::kAll);
    game += Roff(Section(readme, "How to play"), Take::kAll);
    game += ".SH OPTIONS\n" + Roff(Section(readme, "Command line"), Take::kAll);
    game += files + exits + ".SH \"SEE ALSO\"\n.BR korandel\\-sim (6)\n";
    platform::WriteTextFile(platform::JoinPath(folder, "korandel.6"), game);

    const std::vector<std::string> sim = Section(readme, "Comparing policies: korandel-sim");
    std::string page = Header("korandel-sim", version,
                              "plays years of KORANDEL without a screen, to compare policies");
    page +=
        ".SH SYNOPSIS\n.B korandel\\-sim\n[\\fIOPTION\\fR]...\n.br\n.B korandel\\-sim\n"
        "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n";
    page += ".SH DESCRIPTION\n" + Roff(sim, Take::kBeforeFirstTable);
    page += ".SH OPTIONS\n" + Roff(sim, Take::kFirstTable);
    page += ".SH \"SAVED RUNS, OUTPUTS AND DECISIONS FILES\"\n" + Roff(sim, Take::kAfterFirstTable);
    page += files + exits + ".SH \"SEE ALSO\"\n.BR korandel (6)\n";
    platform::WriteTextFile(platform::JoinPath(folder, "korandel-sim.6"), page);
  } catch (...) {
    return platform::ExitCodeOfCurrentException();
  }
  return 0;
}
