// Speaker and delays.
#pragma once

namespace platform {

void Sound(int hz);            // starts a tone of hz (a square wave); hz <= 0 is silence
void NoSound();                // ends the tone
void Delay(int milliseconds);  // presents the page, then waits (window events still taken)
// True when a tone can be heard: the audio device opens (tried once, on first use).
bool SoundAvailable();

}  // namespace platform
