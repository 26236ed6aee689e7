// make-texts: builds HEADFIL1.TXT, HELPFIL1.TXT, tabheads.txt and SCRNHELP.TXT from the readable
// sources.
//
//   make-texts [SOURCE_DIR [OUTPUT_DIR]]
//
// SOURCE_DIR defaults to data/texts and OUTPUT_DIR to data, both relative to the current
// directory. Nothing is written when a source has a problem; each one is listed.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "statistics/table_texts.h"

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fprintf(stderr, "usage: make-texts [SOURCE_DIR [OUTPUT_DIR]]\n");
    return 2;
  }
  const std::string sources = argc > 1 ? argv[1] : "data/texts";
  const std::string output = argc > 2 ? argv[2] : "data";
  try {
    std::vector<std::string> errors;
    if (!statistics::MakeTextFiles(sources, output, errors)) {
      for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  } catch (const platform::RuntimeError& error) {
    return platform::ReportRuntimeError(error);
  }
  return 0;
}
