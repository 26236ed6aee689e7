// Where the program finds its shipped data and keeps the player's files.
//
// Started in a game folder (the current folder holds the shipped text files or the base
// history, as ./play.sh prepares it), everything is read and written there, by names relative
// to it. An installed copy started anywhere else (its data found in the data folder beside its
// programs, ../share/korandel from the program's own folder) reads the shipped data from there
// and works in the player's folders of the XDG base directories: the files it writes (the
// run's history, printed tables, screen pictures, saved runs) go to $XDG_DATA_HOME/korandel
// (~/.local/share/korandel), made at the first start, which becomes the current folder; the
// player's own destin.txt and parmfile.txt are read from $XDG_CONFIG_HOME/korandel
// (~/.config/korandel) when they are there. Nothing is written where the program was started.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct Folders {
  bool installed = false;
  std::string startFolder;    // the current folder at start-up (absolute; installed only)
  std::string shippedFolder;  // the shipped data (installed only)
  std::string configFolder;   // the player's own data files (installed only)
  std::string workFolder;     // the player's files (installed only)
};
extern Folders folders;

// Decides between a game folder and an installed copy, from the current folder, the program's
// own place and the environment. Makes nothing and changes nothing.
void FindFolders();
// For an installed copy: makes the player's folders when missing (a failure is the run-time
// error of the folder) and makes the work folder the current folder. In a game folder nothing.
void EnterWorkFolder();
// A path named on the command line, as the program must open it once it works in its work
// folder: absolute as given, or, for an installed copy, taken from the folder it was started
// in. In a game folder, unchanged.
std::string FromStartFolder(std::string_view path);
// Where a shipped data file is read: in a game folder, `name` itself; for an installed copy,
// the player's own copy of destin.txt or parmfile.txt in the config folder when there is one,
// else the shipped folder's file.
std::string ShippedFile(std::string_view name);
void ResetFolders();

}  // namespace platform
