// The debrief as one page for a class: self-contained HTML with no script, its charts as PNG
// pictures in data: addresses, so that the one file can be mailed, opened offline and printed.
#pragma once

#include <string>

#include "batch/debrief_content.h"

namespace batch {

// The page: the run at a glance, the decisions year by year, the published figures against
// the true ones, the main indicators with their charts, the indicators' change in plain words;
// with seed bands the share of luck, with compared runs the class's runs side by side.
std::string DebriefHtml(const DebriefInput& input);

}  // namespace batch
