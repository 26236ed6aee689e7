// The debrief's charts, drawn by the game's own line-chart drawer on the page that the batch
// runner never shows, each taken as a PNG picture of the chart area for the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/debrief_content.h"

namespace batch {

struct DebriefChart {
  int family = 0;  // the indicator family it belongs to
  std::string caption;
  std::vector<uint8_t> png;
};

// Whether a page is open to draw on.
bool ChartsCanBeDrawn();
// One chart per indicator family over the run's years (at most ten of them, the first and the
// last among them), a family of more than six split evenly so that every line has its marker; with
// seed bands one chart per indicator: the run, the median, the 5 % and the 95 % quantile.
std::vector<DebriefChart> IndicatorCharts(const DebriefInput& input);
// The text of bytes in base 64, for a data: address.
std::string Base64(const std::vector<uint8_t>& bytes);

}  // namespace batch
