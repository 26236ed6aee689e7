// The class overview: the escaping of every text that goes into a page, the ranks and the
// median of a class, and its charts, which keep every run apart however many there are.
#include "batch/class_overview.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "batch/sim_run.h"
#include "batch/text.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(HtmlEscaped, TurnsTheFourMarkupCharactersIntoReferencesAndKeepsEveryOtherByte) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"", ""},
      {"Maize N.farm", "Maize N.farm"},
      {"A & B", "A &amp; B"},
      {"<b>", "&lt;b&gt;"},
      {"say \"dry\"", "say &quot;dry&quot;"},
      {"&amp;", "&amp;amp;"},  // a reference in the text is text, not markup
      {"&&<<", "&amp;&amp;&lt;&lt;"},
      {"90 % of 'standard'", "90 % of 'standard'"},  // attributes are double-quoted
      {"caf\xc3\xa9 \x01", "caf\xc3\xa9 \x01"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(batch::HtmlEscaped(c.text), c.escaped) << c.text;
}

// Runs whose last year holds `value` for indicator i, named r1, r2, ...
std::vector<batch::ComparedRun> RunsWith(int i, const std::vector<double>& values) {
  std::vector<batch::ComparedRun> runs;
  for (size_t r = 0; r < values.size(); ++r) {
    runs.emplace_back();
    runs.back().name = "r" + std::to_string(r + 1);
    runs.back().last[i] = values[r];
  }
  return runs;
}

TEST(IndicatorRanks, OneIsTheBestAndRunsEqualAsShownShareARank) {
  const struct {
    const char* what;
    int indicator;
    std::vector<double> values;
    std::vector<int> ranks;
  } cases[] = {
      // Nutrition shortfall: less is better; 2.34 and 2.26 both show as 2.3.
      {"shortfall", 0, {12.0, 2.34, 2.26, 30.0}, {3, 1, 1, 4}},
      // Budget balance: more is better, negative values included.
      {"balance", 8, {-17.2, 72.4, 38.1}, {3, 1, 2}},
      {"reserves, three tied", 10, {5.0, 5.0, 5.0, 9.0}, {2, 2, 2, 1}},
      // A price: the lowest first, shown to two decimals (1.254 and 1.246 are both 1.25).
      {"maize price", 11, {1.62, 1.254, 1.246, 1.36}, {4, 1, 1, 3}},
      {"one run", 14, {0.6}, {1}},
      {"no run", 3, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(batch::IndicatorRanks(RunsWith(c.indicator, c.values), c.indicator), c.ranks)
        << c.what;
  }
}

TEST(ClassMedian, IsTheMiddleValueOrTheMeanOfTheMiddleTwo) {
  EXPECT_DOUBLE_EQ(batch::ClassMedian(RunsWith(9, {5, -1, 3}), 9), 3);
  EXPECT_DOUBLE_EQ(batch::ClassMedian(RunsWith(9, {8, 1, 4, 2}), 9), 3);
  EXPECT_DOUBLE_EQ(batch::ClassMedian(RunsWith(9, {}), 9), 0);
}

class ClassOverviewTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "no shipped data";
    batch::StartGame();  // the group and region names
  }
};

struct Bar {
  std::string run;
  double x, width;
};

// The text of `html` from `from` on between `before` and the next `after`; npos past the end.
std::string Between(const std::string& html, size_t& from, const std::string& before,
                    const std::string& after) {
  const size_t a = html.find(before, from);
  if (a == std::string::npos) {
    from = a;
    return "";
  }
  const size_t b = html.find(after, a + before.size());
  from = b;
  return html.substr(a + before.size(), b - a - before.size());
}

// Each run's bar of the charts in `html`: its name, its left edge and its width.
std::vector<Bar> BarsOf(const std::string& html) {
  std::vector<Bar> bars;
  for (size_t at = 0;;) {
    const std::string run = Between(html, at, "<g class=\"run\" data-run=\"", "\"");
    if (at == std::string::npos) return bars;
    const std::string x = Between(html, at, "<rect x=\"", "\"");
    const std::string width = Between(html, at, "width=\"", "\"");
    bars.push_back({run, std::stod(x), std::stod(width)});
  }
}

TEST_F(ClassOverviewTest, TwelveRunsGiveTwelveBarsInRankOrderEachFromZero) {
  // Budget balance (more is better): r1 = -20, then r2 = 10, r3 = 30, ..., r12 = 210.
  std::vector<double> values{-20};
  for (int r = 2; r <= 12; ++r) values.push_back(10 + 20.0 * (r - 2));
  const std::vector<batch::ComparedRun> runs = RunsWith(8, values);
  const std::vector<Bar> bars = BarsOf(batch::RankChartSvg(runs, 8));
  ASSERT_EQ(bars.size(), 12u);
  std::set<std::string> names;
  for (const Bar& b : bars) names.insert(b.run);
  EXPECT_EQ(names.size(), 12u);
  // The best (r12, 210) at the top, the worst (r1, -20) at the bottom.
  EXPECT_EQ(bars.front().run, "r12");
  EXPECT_EQ(bars[1].run, "r11");
  EXPECT_EQ(bars.back().run, "r1");
  // Every positive bar starts at the zero line, where the negative one ends; lengths are in
  // proportion to the values: 210 is 21 times 10 and -20 twice as long as 10.
  const double zero = bars.front().x;
  const Bar& ten = bars[10];
  ASSERT_EQ(ten.run, "r2");
  EXPECT_NEAR(ten.x, zero, 0.05);
  EXPECT_NEAR(bars.back().x + bars.back().width, zero, 0.1);
  EXPECT_NEAR(bars.front().width / ten.width, 21.0, 0.2);
  EXPECT_NEAR(bars.back().width / ten.width, 2.0, 0.05);
}

TEST_F(ClassOverviewTest, TheTableHasARowARunWithItsRanksAndTheMedianRow) {
  // Forty runs, one of them a run of a scenario whose title holds markup characters.
  std::vector<double> values;
  for (int r = 0; r < 40; ++r) values.push_back(r);  // nutrition of North labourers
  std::vector<batch::ComparedRun> runs = RunsWith(0, values);
  runs[5].scenario = "Rain & <shine> \"A\"";
  runs[5].classKey = 7;
  const std::string html = batch::ClassOverviewSection(runs);
  std::vector<std::string> order;
  for (size_t at = 0;;) {
    const std::string name = Between(html, at, "<tr><th class=\"l run\">", "</th>");
    if (at == std::string::npos) break;
    order.push_back(name);
  }
  ASSERT_EQ(order.size(), 40u);
  EXPECT_EQ(order.front(), "r1");  // in the order given, not ranked
  EXPECT_EQ(order.back(), "r40");
  // Less hunger is better: r1 (0.0) is first, r40 (39.0) last.
  EXPECT_NE(html.find("<td>0.0<span class=\"rank top\">#1</span></td>"), std::string::npos);
  EXPECT_NE(html.find("<td>39.0<span class=\"rank bottom\">#40</span></td>"), std::string::npos);
  EXPECT_NE(html.find("<tr class=median><th class=l colspan=6>Class median</th><td>19.5</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=l>7</td><td class=l title=\"Rain &amp; &lt;shine&gt; "
                      "&quot;A&quot;\">Rain &amp; &lt;shine&gt; &quot;A&quot;</td>"),
            std::string::npos);
  EXPECT_EQ(html.find("<shine>"), std::string::npos);
  // One chart an indicator, each with a bar a run.
  size_t charts = 0;
  for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) {
    ++charts;
  }
  EXPECT_EQ(charts, 17u);
  EXPECT_EQ(BarsOf(html).size(), 17u * 40u);
}

}  // namespace
