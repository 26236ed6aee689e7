// The main menu: the three menu levels as the player moves through them, and the screen or
// action each item opens. The keys, highlights and boxes it draws with are the menu engine's
// (menu.h).
#pragma once

namespace shell {

void MainMenu();  // returns only through ShutDown

}  // namespace shell
