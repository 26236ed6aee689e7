#include "platform/outputs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class OutputsTest : public testing_support::ScratchDirTest {
 protected:
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(OutputsTest, SameFileByNameOrIdentity) {
  Put("data.txt", "kept");
  Put("other.txt", "kept");
  fs::create_directory("sub");
  fs::create_symlink("data.txt", "soft.txt");
  fs::create_hard_link("data.txt", "hard.txt");
  fs::create_directory_symlink("sub", "alias");
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"data.txt", "data.txt", true},
      {"data.txt", "./data.txt", true},
      {"data.txt", "sub/../data.txt", true},
      {"soft.txt", "data.txt", true},
      {"hard.txt", "data.txt", true},
      {"data.txt", "other.txt", false},
      // Not there yet: the same entry of one folder, the folder reached by any name.
      {"new.csv", "./new.csv", true},
      {"sub/new.csv", "alias/new.csv", true},
      {"new.csv", "sub/new.csv", false},
      {"new.csv", "old.csv", false},
      {"new.csv", "data.txt", false},
      {"missing/new.csv", "missing/new.csv", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " vs " << c.b;
  }
  EXPECT_TRUE(InDirectory("alias/new.csv", "sub"));
  EXPECT_TRUE(InDirectory("new.csv", "."));
  EXPECT_FALSE(InDirectory("sub/new.csv", "."));
}

TEST_F(OutputsTest, ReplaceFilesPutsAllInPlaceOrNone) {
  Put("a.csv", "old a");
  Put("b.csv", "old b");
  std::string error;
  int cause = 0;
  // The third cannot be made: the first two keep their old text and no temporary stays.
  EXPECT_FALSE(
      ReplaceFiles({{"a.csv", "new a"}, {"b.csv", "new b"}, {"none/c.csv", "c"}}, error, cause));
  EXPECT_EQ(cause, ENOENT);
  EXPECT_NE(error.find("none/c.csv"), std::string::npos) << error;
  EXPECT_EQ(Get("a.csv"), "old a");
  EXPECT_EQ(Get("b.csv"), "old b");
  EXPECT_EQ(Names("."), (std::vector<std::string>{"a.csv", "b.csv"}));

  EXPECT_TRUE(ReplaceFiles({{"a.csv", "new a"}, {"b.csv", "new b"}}, error, cause)) << error;
  EXPECT_EQ(Get("a.csv"), "new a");
  EXPECT_EQ(Get("b.csv"), "new b");
  EXPECT_EQ(Names("."), (std::vector<std::string>{"a.csv", "b.csv"}));
}

TEST_F(OutputsTest, StaleTemporariesOfOursOnly) {
  // A process id that no longer runs: a child that has ended and been waited for.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(getppid());
  const std::vector<std::string> stale = {"s.csv.tmp" + dead + "-0", "s.csv.tmp" + dead + "-17"};
  const std::vector<std::string> kept = {
      "s.csv",                         // the output itself
      "s.csv.tmp" + alive + "-0",      // a process that still runs
      "s.csv.tmp" + dead + "-x",       // not PID-N
      "s.csv.tmp" + dead,              // no counter
      "s.csv.tmp" + dead + "-0.keep",  // more after it
      "s.csv.tmp-" + dead,             // no process id
      "t.csv.tmp" + dead + "-0",       // beside another output
      "xs.csv.tmp" + dead + "-0",      // another name that ends alike
  };
  for (const std::string& name : stale) Put(name, "");
  for (const std::string& name : kept) Put(name, "");
  fs::create_directory("s.csv.tmp" + dead + "-1");  // a folder is not ours
  RemoveStaleTemporaries("./s.csv");
  std::vector<std::string> expected = kept;
  expected.push_back("s.csv.tmp" + dead + "-1");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names("."), expected);
}

}  // namespace
}  // namespace platform
