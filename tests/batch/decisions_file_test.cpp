#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/sim_run.h"

namespace {

const std::string kHeader =
    "year,inputAllocation[1],inputAllocation[2],inputAllocation[3],officialBuyingPrice[0],"
    "officialBuyingPrice[2],inputPrice,importQty[0],transferLevel,officialSalesQty[0],"
    "officialSalesQty[1],officialSalesQty[2],officialSellingPrice[0][0],"
    "officialSellingPrice[0][1],officialSellingPrice[0][2],exportQty[0]";
const std::string kFirst = "2026,62,64,40,1.25,3.5,0.75,80,32,22,32,135,1.05,1.05,0.95,0";
const std::string kSecond = "2027,61,64,40,1.25,3.5,0.75,80,32,22,32,135,1.05,1.05,0.95,7";

std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Spreadsheets end their lines in LF, CR LF or (an old Mac habit) a lone CR: every one gives
// the same years, and a fault is found on the line a text editor shows it on.
TEST(DecisionsFile, LinesEndInLfCrLfOrALoneCr) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    std::vector<batch::YearDecisions> years;
    std::string error;
    ASSERT_TRUE(batch::ParseDecisions(Lines({kHeader, kFirst, "", kSecond}, end), years, error))
        << error;
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].first[1], 62);
    EXPECT_EQ(years[1].first[1], 61);
    EXPECT_EQ(years[1].second[8], 7) << "the last cell keeps no line end";

    const std::string bad = "2028,x,64,40,1.25,3.5,0.75,80,32,22,32,135,1.05,1.05,0.95,0";
    EXPECT_FALSE(batch::ParseDecisions(Lines({kHeader, kFirst, "", bad}, end), years, error));
    EXPECT_EQ(error.substr(0, 7), "line 4,") << error;
  }
  // A file that mixes them, and one whose last line has no end.
  std::vector<batch::YearDecisions> years;
  std::string error;
  ASSERT_TRUE(batch::ParseDecisions(kHeader + "\r" + kFirst + "\r\n" + kSecond, years, error))
      << error;
  EXPECT_EQ(years.size(), 2u);
}

}  // namespace
