// The SDL2 presenter of the game binary: a resizable window titled "KORANDEL" that shows the
// page at its 4:3 display aspect (letterboxed, nearest-neighbour scaling), keys from the
// keyboard, Alt+Enter for full screen, Ctrl+F5 for a picture of the page in ./captures/, and
// the speaker as a square wave on the audio device.
#include <SDL.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/runtime_error.h"

namespace platform::presenter {

namespace {

constexpr int kSampleRate = 44100;
constexpr int16_t kToneAmplitude = 4000;

struct SdlState {
  int displayProbe = -1;  // -1 not tried, 0 no display, 1 display
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> shown;  // the page as last shown
  int surfaceW = 0;            // the size of the window's surface at the last full picture
  int surfaceH = 0;
  std::vector<int> sourceColumn;  // for each column of the picture, the page column it shows
  std::vector<Uint32> row;        // one page row in the surface's colours
  bool fullScreen = false;
  bool closeRequested = false;
  std::deque<int> keys;

  int audioProbe = -1;  // -1 not tried, 0 no audio, 1 audio
  SDL_AudioDeviceID audio = 0;
  int audioRate = kSampleRate;
  int toneHz = 0;
  long long tonePhase = 0;  // samples since the tone started
};

SdlState sdl;

// The game traps floating-point faults of its own arithmetic; SDL and the libraries under it
// (video drivers, audio) are not written for that, so every call into them runs with the traps
// held, and the flags they raise are dropped. Threads SDL starts inherit the held state.
struct HeldFloatingPointTraps {
  std::fenv_t saved;
  HeldFloatingPointTraps() { std::feholdexcept(&saved); }
  ~HeldFloatingPointTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved);
  }
  HeldFloatingPointTraps(const HeldFloatingPointTraps&) = delete;
  HeldFloatingPointTraps& operator=(const HeldFloatingPointTraps&) = delete;
};

// Video as SDL chooses it from SDL_VIDEODRIVER and what the machine has. SDL falls back to its
// invisible drivers when no display can be reached; those count only when asked for by name.
bool StartVideo() {
  if (sdl.videoStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* chosen = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = chosen != nullptr && (std::strcmp(chosen, "offscreen") == 0 ||
                                               std::strcmp(chosen, "dummy") == 0);
  if (invisible && (asked == nullptr || strcasecmp(asked, chosen) != 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  sdl.videoStarted = true;
  return true;
}

// ---- Sound: a square wave queued ahead of time, topped up while the program waits ----

// Standard error sent to /dev/null for a while: the sound libraries under SDL (ALSA's above
// all) write their complaints there when a machine has no sound card.
struct QuietStandardError {
  int saved = -1;
  QuietStandardError() {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0) return;
    saved = ::dup(STDERR_FILENO);
    if (saved >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStandardError() {
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
};

bool StartAudio() {
  if (sdl.audioProbe >= 0) return sdl.audioProbe == 1;
  sdl.audioProbe = 0;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (sdl.audio == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sdl.audioRate = have.freq;
  sdl.audioProbe = 1;
  return true;
}

void QueueTone(int milliseconds) {
  if (sdl.audio == 0 || sdl.toneHz <= 0) return;
  const int count = sdl.audioRate * milliseconds / 1000;
  std::vector<int16_t> samples(static_cast<size_t>(count));
  const long long halfPeriod = std::max<long long>(1, sdl.audioRate / (2LL * sdl.toneHz));
  for (int16_t& sample : samples) {
    sample = ((sdl.tonePhase++ / halfPeriod) & 1) ? -kToneAmplitude : kToneAmplitude;
  }
  SDL_QueueAudio(sdl.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

// Keeps half a second of the tone queued.
void TopUpTone() {
  if (sdl.audio == 0 || sdl.toneHz <= 0) return;
  const Uint32 queued = SDL_GetQueuedAudioSize(sdl.audio);
  const Uint32 wanted = static_cast<Uint32>(sdl.audioRate / 2 * sizeof(int16_t));
  if (queued < wanted) QueueTone(500);
}

// ---- The picture ----

// The picture's place in a window of w x h pixels: as large as fits at the display aspect,
// centred, the rest black.
SDL_Rect DisplayRect(int outW, int outH) {
  const double aspect = DisplayAspect();
  int w = outW, h = static_cast<int>(outW / aspect);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(outH * aspect);
  }
  return SDL_Rect{(outW - w) / 2, (outH - h) / 2, std::max(w, 1), std::max(h, 1)};
}

// The page rows that differ from the page last shown, as [first, last] (first > last: none);
// the copy of the page shown is brought up to date.
void ChangedRows(const uint8_t* page, int& first, int& last) {
  first = sdl.height;
  last = -1;
  const size_t rowBytes = static_cast<size_t>(sdl.width);
  if (sdl.shown.size() != rowBytes * sdl.height) {
    sdl.shown.assign(page, page + rowBytes * sdl.height);
    first = 0;
    last = sdl.height - 1;
    return;
  }
  for (int y = 0; y < sdl.height; ++y) {
    const size_t at = rowBytes * y;
    if (std::memcmp(page + at, sdl.shown.data() + at, rowBytes) != 0) {
      first = std::min(first, y);
      last = y;
    }
  }
  if (last >= first) {
    std::memcpy(sdl.shown.data() + rowBytes * first, page + rowBytes * first,
                rowBytes * (last - first + 1));
  }
}

// Shows the page in the window's own surface, scaled nearest-neighbour by our own loop: no
// graphics library is loaded for it, which keeps the program small. Only the picture rows of
// page rows that changed since the last frame are drawn again, unless `force` (the window was
// exposed or resized) or the window's size changed.
void Show(bool force) {
  if (sdl.window == nullptr) return;
  const uint8_t* page = PageData();
  if (page == nullptr || PageWidth() != sdl.width || PageHeight() != sdl.height) return;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
  int first = 0, last = -1;
  ChangedRows(page, first, last);
  const bool whole = force || surface->w != sdl.surfaceW || surface->h != sdl.surfaceH;
  if (whole) {
    first = 0;
    last = sdl.height - 1;
  }
  if (last < first) return;

  const SDL_Rect rect = DisplayRect(surface->w, surface->h);
  if (whole || static_cast<int>(sdl.sourceColumn.size()) != rect.w) {
    sdl.sourceColumn.resize(static_cast<size_t>(rect.w));
    for (int x = 0; x < rect.w; ++x) {
      sdl.sourceColumn[x] = static_cast<int>(static_cast<long long>(x) * sdl.width / rect.w);
    }
  }
  Uint32 palette[16];
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = PaletteRgb(c);
    palette[c] = SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                            static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    sdl.surfaceW = surface->w;
    sdl.surfaceH = surface->h;
  }
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  int top = rect.h, bottom = -1;  // picture rows drawn
  int lastSource = -1;
  for (int y = 0; y < rect.h; ++y) {
    const int source = static_cast<int>(static_cast<long long>(y) * sdl.height / rect.h);
    if (source < first) continue;
    if (source > last) break;
    auto* out =
        reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(rect.y + y) * surface->pitch) +
        rect.x;
    if (source == lastSource) {
      // The same page row as the picture row above: a copy of it.
      std::memcpy(out, reinterpret_cast<const uint8_t*>(out) - surface->pitch,
                  static_cast<size_t>(rect.w) * 4);
    } else {
      // The page row in the surface's colours, then spread over the picture's width.
      const uint8_t* in = page + static_cast<size_t>(source) * sdl.width;
      for (int x = 0; x < sdl.width; ++x) sdl.row[x] = palette[in[x] & 15];
      const Uint32* row = sdl.row.data();
      const int* column = sdl.sourceColumn.data();
      for (int x = 0; x < rect.w; ++x) out[x] = row[column[x]];
    }
    lastSource = source;
    top = std::min(top, y);
    bottom = y;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(sdl.window);
  } else if (bottom >= top) {
    const SDL_Rect band{rect.x, rect.y + top, rect.w, bottom - top + 1};
    SDL_UpdateWindowSurfaceRects(sdl.window, &band, 1);
  }
}

// Ctrl+F5: the page at its display aspect as captures/korandel_NNNN.png, the first free number.
void Capture() {
  if (PageData() == nullptr) return;
  try {
    MakeDirectory("captures");
  } catch (const RuntimeError&) {
    return;
  }
  for (int n = 1; n <= 9999; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "captures/korandel_%04d.png", n);
    // Claim the name first, so that an existing picture is never overwritten.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return;
    }
    ::close(fd);
    if (!WritePagePng(name, true)) std::remove(name);
    return;
  }
}

void ToggleFullScreen() {
  if (sdl.window == nullptr) return;
  sdl.fullScreen = !sdl.fullScreen;
  SDL_SetWindowFullscreen(sdl.window, sdl.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Show(true);
}

// The keys that do not come as text. Extended keys give their scan code; the keypad's give
// theirs only with Num Lock off (with it on they type digits).
struct KeyMapping {
  SDL_Keycode key;
  int code;  // kExtendedKey + scan code, or a character
};

constexpr KeyMapping kKeys[] = {
    {SDLK_UP, kExtendedKey + kScanUp},
    {SDLK_DOWN, kExtendedKey + kScanDown},
    {SDLK_LEFT, kExtendedKey + kScanLeft},
    {SDLK_RIGHT, kExtendedKey + kScanRight},
    {SDLK_DELETE, kExtendedKey + kScanDelete},
    {SDLK_HOME, kExtendedKey + 71},
    {SDLK_END, kExtendedKey + 79},
    {SDLK_PAGEUP, kExtendedKey + 73},
    {SDLK_PAGEDOWN, kExtendedKey + 81},
    {SDLK_INSERT, kExtendedKey + 82},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_ESCAPE, 27},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
};

constexpr KeyMapping kKeypadKeys[] = {
    {SDLK_KP_8, kExtendedKey + kScanUp},
    {SDLK_KP_2, kExtendedKey + kScanDown},
    {SDLK_KP_4, kExtendedKey + kScanLeft},
    {SDLK_KP_6, kExtendedKey + kScanRight},
    {SDLK_KP_PERIOD, kExtendedKey + kScanDelete},
    {SDLK_KP_7, kExtendedKey + 71},
    {SDLK_KP_1, kExtendedKey + 79},
    {SDLK_KP_9, kExtendedKey + 73},
    {SDLK_KP_3, kExtendedKey + 81},
    {SDLK_KP_0, kExtendedKey + 82},
};

bool PushMapped(SDL_Keycode key, const KeyMapping* first, const KeyMapping* last) {
  for (const KeyMapping* m = first; m != last; ++m) {
    if (m->key == key) {
      sdl.keys.push_back(m->code);
      return true;
    }
  }
  return false;
}

// Alt+Enter and Ctrl+F5 are the window's own and never reach the game. F1..F10 are extended
// keys 59..68; Ctrl with a letter gives the control character.
void KeyDown(const SDL_Keysym& key) {
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
    ToggleFullScreen();
    return;
  }
  if (ctrl && key.sym == SDLK_F5) {
    Capture();
    return;
  }
  if (PushMapped(key.sym, std::begin(kKeys), std::end(kKeys))) return;
  if ((key.mod & KMOD_NUM) == 0 &&
      PushMapped(key.sym, std::begin(kKeypadKeys), std::end(kKeypadKeys))) {
    return;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    sdl.keys.push_back(kExtendedKey + 59 + static_cast<int>(key.sym - SDLK_F1));
  } else if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    sdl.keys.push_back(1 + static_cast<int>(key.sym - SDLK_a));
  }
}

// Printable characters as typed, Latin-1 ones included; others are dropped.
void TextInput(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != 0) {
    unsigned code = *s;
    int extra = code < 0x80 ? 0 : (code & 0xE0) == 0xC0 ? 1 : (code & 0xF0) == 0xE0 ? 2 : 3;
    if (extra > 0) code &= 0x3F >> extra;
    ++s;
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra, ++s) code = (code << 6) | (*s & 0x3F);
    if (code >= 32 && code != 127 && code < 256) sdl.keys.push_back(static_cast<int>(code));
  }
}

void Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      sdl.closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) sdl.closeRequested = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Show(true);
      }
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      TextInput(event.text.text);
      break;
    default:
      break;
  }
}

void PumpEvents() {
  if (!sdl.videoStarted) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  TopUpTone();
}

void CloseWindow() {
  if (sdl.window != nullptr) SDL_DestroyWindow(sdl.window);
  sdl.window = nullptr;
  sdl.fullScreen = false;
  sdl.width = sdl.height = 0;
  sdl.surfaceW = sdl.surfaceH = 0;
  sdl.shown.clear();
  sdl.sourceColumn.clear();
}

void EndIfClosed() {
  if (sdl.closeRequested) throw ProgramExit{0};
}

}  // namespace

bool DisplayAvailable() {
  HeldFloatingPointTraps held;
  if (sdl.displayProbe >= 0) return sdl.displayProbe == 1;
  sdl.displayProbe = 0;
  if (!StartVideo()) return false;
  SDL_Window* probe = SDL_CreateWindow("KORANDEL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       64, 48, SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  SDL_DestroyWindow(probe);
  sdl.displayProbe = 1;
  return true;
}

bool Open(int width, int height) {
  HeldFloatingPointTraps held;
  Close();
  if (width <= 0 || height <= 0 || !StartVideo()) return false;
  // The window's own surface, never one made through a graphics library.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A 4:3 window as large as fits comfortably on the desktop.
  int windowW = width, windowH = static_cast<int>(width / DisplayAspect());
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    for (int scale = 2; scale <= 3; ++scale) {
      if (width * scale <= desktop.w * 9 / 10 &&
          width * scale / DisplayAspect() <= desktop.h * 9 / 10) {
        windowW = width * scale;
        windowH = static_cast<int>(windowW / DisplayAspect());
      }
    }
  }
  sdl.window = SDL_CreateWindow("KORANDEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                                windowH, SDL_WINDOW_RESIZABLE);
  if (sdl.window == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    Close();
    return false;
  }
  sdl.width = width;
  sdl.height = height;
  sdl.row.assign(static_cast<size_t>(width), 0);
  sdl.closeRequested = false;
  sdl.keys.clear();
  SDL_StartTextInput();
  SDL_RaiseWindow(sdl.window);
  Show(true);
  return true;
}

void Close() {
  HeldFloatingPointTraps held;
  CloseWindow();
}

void PresentPage() {
  HeldFloatingPointTraps held;
  PumpEvents();
  Show(false);
}

bool PollKey(int& key) {
  HeldFloatingPointTraps held;
  PumpEvents();
  EndIfClosed();
  if (sdl.keys.empty()) return false;
  key = sdl.keys.front();
  sdl.keys.pop_front();
  return true;
}

void WaitForEvent(int milliseconds) {
  HeldFloatingPointTraps held;
  PumpEvents();
  EndIfClosed();
  if (!sdl.keys.empty() || !sdl.videoStarted) return;
  SDL_Event event;
  // Wake at least every 100 ms to keep a tone's queue filled.
  if (SDL_WaitEventTimeout(&event, std::clamp(milliseconds, 1, 100))) Handle(event);
  PumpEvents();
  EndIfClosed();
}

void Pause(int milliseconds) {
  HeldFloatingPointTraps held;
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(milliseconds, 0));
  PumpEvents();
  EndIfClosed();
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= end) break;
    const int left = static_cast<int>(std::min<Uint64>(end - now, 50));
    if (sdl.videoStarted) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, left)) Handle(event);
      PumpEvents();
    } else {
      SDL_Delay(static_cast<Uint32>(left));
    }
    EndIfClosed();
  }
}

void Tone(int hz) {
  HeldFloatingPointTraps held;
  if (hz <= 0) {
    sdl.toneHz = 0;
    if (sdl.audio != 0) {
      SDL_ClearQueuedAudio(sdl.audio);
      SDL_PauseAudioDevice(sdl.audio, 1);
    }
    return;
  }
  if (!StartAudio()) return;  // no audio device: silence
  sdl.toneHz = hz;
  sdl.tonePhase = 0;
  SDL_ClearQueuedAudio(sdl.audio);
  QueueTone(500);
  SDL_PauseAudioDevice(sdl.audio, 0);
}

bool SoundAvailable() {
  HeldFloatingPointTraps held;
  return StartAudio();
}

int64_t Milliseconds() {
  static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

}  // namespace platform::presenter

#if defined(__SANITIZE_ADDRESS__)
// The desktop bus library that SDL starts keeps a buffer to the end of the process; that is
// its own, not ours, so the leak checker of the sanitized builds is told to pass over it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
