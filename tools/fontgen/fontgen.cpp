// Generates the font tables of the graphics device from Debian's font files:
//   fontgen <console font .psf.gz> <triplex .jhf> <simplex .jhf> <output .cpp>
// The console font is a PSF1 font of 8x8 glyphs with a Unicode table; the stroked fonts are
// Hershey fonts in the James Hurt format, one glyph per record for the characters 32..126.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

std::vector<unsigned char> Gunzip(const char* path) {
  gzFile in = gzopen(path, "rb");
  if (in == nullptr) Fail(std::string("cannot open ") + path);
  std::vector<unsigned char> bytes;
  unsigned char buffer[16384];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = n < 0;
  gzclose(in);
  if (failed) Fail(std::string("cannot decompress ") + path);
  return bytes;
}

// The 8x8 glyphs of the console font, indexed by Latin-1 code.
std::vector<std::vector<unsigned char>> ReadConsoleFont(const char* path) {
  const std::vector<unsigned char> psf = Gunzip(path);
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) Fail("not a PSF1 font");
  const int mode = psf[2];
  const int height = psf[3];
  if (height != 8) Fail("the console font must be 8 pixels high");
  const size_t glyphCount = (mode & 1) ? 512 : 256;
  const size_t glyphBytes = glyphCount * height;
  if (psf.size() < 4 + glyphBytes) Fail("truncated console font");
  std::vector<int> glyphOfCode(256, -1);
  if (mode & 2) {
    size_t at = 4 + glyphBytes;
    for (size_t glyph = 0; glyph < glyphCount && at + 1 < psf.size(); ++glyph) {
      bool inSequence = false;
      while (at + 1 < psf.size()) {
        const unsigned code = psf[at] | (psf[at + 1] << 8);
        at += 2;
        if (code == 0xFFFF) break;
        if (code == 0xFFFE) inSequence = true;
        if (!inSequence && code < 256 && glyphOfCode[code] < 0) {
          glyphOfCode[code] = static_cast<int>(glyph);
        }
      }
    }
  } else {
    for (int code = 0; code < 256; ++code) glyphOfCode[code] = code;
  }
  std::vector<std::vector<unsigned char>> glyphs(256, std::vector<unsigned char>(8, 0));
  for (int code = 32; code < 256; ++code) {
    if (code >= 127 && code < 160) continue;  // control codes stay blank
    const int glyph = glyphOfCode[code];
    if (glyph < 0) continue;
    for (int row = 0; row < 8; ++row) glyphs[code][row] = psf[4 + glyph * 8 + row];
  }
  return glyphs;
}

struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<int> points;  // x, y pairs; x = -128 lifts the pen
};

std::vector<Glyph> ReadHershey(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(std::string("cannot open ") + path);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  std::vector<Glyph> glyphs;
  size_t at = 0;
  while (glyphs.size() < 95) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at + 8 > text.size()) Fail(std::string("too few glyphs in ") + path);
    const int count = std::atoi(text.substr(at + 5, 3).c_str());
    at += 8;
    // The record's coordinate pairs may run over several lines.
    std::string pairs;
    while (static_cast<int>(pairs.size()) < 2 * count && at < text.size()) {
      if (text[at] != '\n' && text[at] != '\r') pairs.push_back(text[at]);
      ++at;
    }
    if (static_cast<int>(pairs.size()) < 2 * count || count < 1) Fail("bad glyph record");
    Glyph glyph;
    glyph.left = pairs[0] - 'R';
    glyph.right = pairs[1] - 'R';
    for (int i = 1; i < count; ++i) {
      if (pairs[2 * i] == ' ' && pairs[2 * i + 1] == 'R') {
        glyph.points.push_back(-128);
        glyph.points.push_back(-128);
      } else {
        glyph.points.push_back(pairs[2 * i] - 'R');
        glyph.points.push_back(pairs[2 * i + 1] - 'R');
      }
    }
    glyphs.push_back(glyph);
    while (at < text.size() && text[at] != '\n') ++at;  // the rest of the record's line
  }
  return glyphs;
}

void WriteStrokeFont(std::ostream& out, const std::string& name, const std::vector<Glyph>& glyphs) {
  out << "const int8_t k" << name << "Points[] = {";
  size_t n = 0;
  for (const Glyph& glyph : glyphs) {
    for (int v : glyph.points) out << (n++ % 16 == 0 ? "\n    " : " ") << v << ",";
  }
  out << "\n    0};\n\n";
  out << "const StrokeGlyph k" << name << "Glyphs[95] = {\n";
  size_t first = 0;
  for (const Glyph& glyph : glyphs) {
    out << "    {" << glyph.left << ", " << glyph.right << ", " << first << ", "
        << glyph.points.size() / 2 << "},\n";
    first += glyph.points.size() / 2;
  }
  out << "};\n\n";
  // The capitals' height from 'H'.
  const Glyph& h = glyphs['H' - 32];
  int top = 127, bottom = -127;
  for (size_t i = 0; i + 1 < h.points.size(); i += 2) {
    if (h.points[i] == -128) continue;
    top = std::min(top, h.points[i + 1]);
    bottom = std::max(bottom, h.points[i + 1]);
  }
  out << "}  // namespace\n\nconst StrokeFont k" << (name == "Triplex" ? "Triplex" : "Small")
      << " = {k" << name << "Glyphs, k" << name << "Points, " << top << ", " << bottom
      << "};\n\nnamespace {\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: fontgen <console.psf.gz> <triplex.jhf> <simplex.jhf> <out.cpp>");
  const auto bitmap = ReadConsoleFont(argv[1]);
  const auto triplex = ReadHershey(argv[2]);
  const auto simplex = ReadHershey(argv[3]);
  std::ostringstream out;
  out << "// Generated by tools/fontgen from " << argv[1] << ", " << argv[2] << " and " << argv[3]
      << ".\n// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at "
         "the\n// U. S. National Bureau of Standards. The format of the font data was originally "
         "created\n// by James Hurt, Cognition, Inc.\n"
      << "#include \"platform/font_tables.h\"\n\nnamespace platform::fonts {\n\n";
  out << "const uint8_t kBitmapGlyphs[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    for (int row = 0; row < 8; ++row) out << (row ? ", " : "") << int(bitmap[code][row]);
    out << "},\n";
  }
  out << "};\n\nnamespace {\n\n";
  WriteStrokeFont(out, "Triplex", triplex);
  WriteStrokeFont(out, "Simplex", simplex);
  out << "}  // namespace\n\n}  // namespace platform::fonts\n";
  const std::string tmp = std::string(argv[4]) + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary);
    file << out.str();
    if (!file) Fail(std::string("cannot write ") + tmp);
  }
  if (std::rename(tmp.c_str(), argv[4]) != 0) Fail(std::string("cannot write ") + argv[4]);
  return 0;
}
