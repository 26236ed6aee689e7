// A scratch folder for everything that writes files: tests, fuzz targets and benchmarks.
//
//   ScratchDir      a fresh, empty folder of its own under the system's temporary folder,
//                   removed with everything in it when the object ends;
//   InsideDir       makes a folder the current directory for its lifetime and then goes back;
//   ScratchDirTest  the fixture that runs each test inside a ScratchDir of its own.
//
// Tests of one build run in parallel processes, so no two of them share a folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korandel-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Empty when the folder could not be made.
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const {
    return (std::filesystem::path(path_) / name).string();
  }

 private:
  std::string path_;
};

class InsideDir {
 public:
  explicit InsideDir(const std::string& path) {
    std::error_code error;
    home_ = std::filesystem::current_path(error);
    entered_ = !path.empty() && chdir(path.c_str()) == 0;
  }
  ~InsideDir() {
    if (entered_ && chdir(home_.c_str()) != 0) std::abort();
  }
  InsideDir(const InsideDir&) = delete;
  InsideDir& operator=(const InsideDir&) = delete;

  bool entered() const { return entered_; }

 private:
  std::filesystem::path home_;
  bool entered_ = false;
};

// A scratch folder entered for the object's lifetime, left and removed at its end.
class ScratchWorkDir {
 public:
  ScratchWorkDir() : inside_(dir_.path()) {}
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  bool entered() const { return inside_.entered(); }

 private:
  ScratchDir dir_;  // made first, removed last
  InsideDir inside_;
};

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override { EnterNewScratchDir(); }
  void TearDown() override { scratch_.reset(); }

  // Leaves and removes the current scratch folder, if any, and enters a fresh one.
  void EnterNewScratchDir() {
    scratch_.reset();
    scratch_.emplace();
    if (!scratch_->entered()) FAIL() << "cannot make or enter a scratch folder";
  }
  std::string Path(const std::string& name) const { return scratch_->File(name); }

  std::optional<ScratchWorkDir> scratch_;
};

}  // namespace testing_support
