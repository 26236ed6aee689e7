// Speaker and delays.
#pragma once

namespace platform {

void Sound(int hz);
void NoSound();
void Delay(int milliseconds);  // presents the page, then waits

}  // namespace platform
