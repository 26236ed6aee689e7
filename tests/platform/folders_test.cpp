/*
 * Checks how an installed copy picks the folder for each file it opens and how it sets up its work
 * and config folders. The fixture writes made-up paths into the shared folders record before each
 * test, and the functions under test read that record when they answer. ResetFolders switches back
 * to the game-folder state, where names come back as given.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

// An installed copy, as FindFolders would set it up, over folders of the scratch folder.
class InstalledFoldersTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    folders = Folders{};
    folders.installed = true;
    folders.startFolder = Path("start");
    folders.shippedFolder = Path("share/korandel");
    folders.configFolder = Path("home/.config/korandel");
    folders.workFolder = Path("home/.local/share/korandel");
  }
  void TearDown() override {
    // The record outlives the test, so without this the next test in the process would start with
    // paths into this scratch folder.
    ResetFolders();
    ScratchDirTest::TearDown();
  }
};

TEST_F(InstalledFoldersTest, ThePlayersOwnDestinAndParmfileAloneComeFromTheConfigFolder) {
  MakeDirectory(Path("home"));
  MakeDirectory(Path("home/.config"));
  MakeDirectory(folders.configFolder);
  // HEADFIL1.TXT and histhis.bin are really present here, so the shipped path expected for them
  // shows a choice by name, not by which file exists. parmfile.txt is left out to take the
  // fallback.
  for (const char* name : {"destin.txt", "HEADFIL1.TXT", "histhis.bin"}) {
    WriteTextFile(JoinPath(folders.configFolder, name), "the player's\n");
  }
  struct Case {
    const char* name;
    std::string from;
  };
  const Case cases[] = {
      {"destin.txt", folders.configFolder},     // the player's own
      {"parmfile.txt", folders.shippedFolder},  // none of the player's: the shipped one
      {"HEADFIL1.TXT", folders.shippedFolder},  // never the player's
      {"histhis.bin", folders.shippedFolder},  {"tabheads.txt", folders.shippedFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShippedFile(c.name), JoinPath(c.from, c.name)) << c.name;
  }
}

TEST_F(InstalledFoldersTest, CommandLinePathsStayThoseOfTheStartFolder) {
  EXPECT_EQ(FromStartFolder("t.csv"), JoinPath(folders.startFolder, "t.csv"));
  EXPECT_EQ(FromStartFolder("out/t.csv"), JoinPath(folders.startFolder, "out/t.csv"));
  EXPECT_EQ(FromStartFolder("/srv/t.csv"), "/srv/t.csv");
  ResetFolders();  // a game folder: as given
  EXPECT_EQ(FromStartFolder("t.csv"), "t.csv");
  EXPECT_EQ(ShippedFile("destin.txt"), "destin.txt");
}

TEST_F(InstalledFoldersTest, TheFirstStartMakesTheFoldersAndWorksInTheDataFolder) {
  EnterWorkFolder();
  EXPECT_TRUE(DirectoryExists(folders.workFolder));
  EXPECT_TRUE(DirectoryExists(folders.configFolder));
  WriteTextFile("histout.bin", "");  // a name relative to the work folder
  EXPECT_TRUE(FileExists(JoinPath(folders.workFolder, "histout.bin")));
}

TEST_F(InstalledFoldersTest, AFileWhereAFolderShouldBeOrNoHomeIsError3) {
  MakeDirectory(Path("home"));
  // A plain file at home/.local blocks home/.local/share/korandel, since no folder can be made
  // below it.
  WriteTextFile(Path("home/.local"), "a file");
  EXPECT_EQ(testing_support::ErrorCodeOf([] { EnterWorkFolder(); }), 3);
  folders.workFolder.clear();  // neither $XDG_DATA_HOME nor $HOME
  EXPECT_EQ(testing_support::ErrorCodeOf([] { EnterWorkFolder(); }), 3);
}

}  // namespace
}  // namespace platform
