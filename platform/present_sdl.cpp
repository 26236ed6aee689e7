// The SDL2 presenter of the game binary: a resizable window titled "KORANDEL" that shows the
// page at its 4:3 display aspect (letterboxed, nearest-neighbour scaling), keys from the
// keyboard, Alt+Enter for full screen, Ctrl+F5 for a picture of the page in ./captures/, and
// the speaker as a square wave on the audio device.
#include <SDL.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KORANDEL_VECTOR_ROWS 1
#endif
#include <fcntl.h>
#include <strings.h>
#include <time.h>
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
#include "platform/present_sdl.h"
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
  // For each page column, the first picture column that shows it (the picture column p shows
  // page column p * width / picture width, rounded down), and one more for the picture's end.
  std::vector<int> runStart;
  int runWidth = 0;  // the picture width runStart was made for
  // The picture row in blocks of 16 picture columns, for the processor's byte shuffles: block
  // k shows page columns blockBase[k] to blockBase[k] + 15, its column i the page column
  // blockBase[k] + blockPick[16 k + i]. Empty where the picture is narrower than the page.
  std::vector<int> blockBase;
  std::vector<uint8_t> blockPick;
  bool vectorRows = false;    // the processor has the byte shuffles
  bool portableRows = false;  // the tests ask for rows made without them
  // A picture row made aside, where it cannot be made in the surface's row itself (by the
  // portable loop, whose stores run past a band's end; a block a band's edge cuts).
  std::vector<Uint32> pictureRow;
  std::vector<window::Area> bands;  // the page areas that changed since the last frame
  std::vector<SDL_Rect> updated;    // the window areas given to the window at the last present
  bool fullScreen = false;
  bool closeRequested = false;
  // The command line's window size (0: the largest 4:3 window that fits) and full screen.
  int startW = 0;
  int startH = 0;
  bool startFullScreen = false;
  std::deque<int> keys;

  int audioProbe = -1;  // -1 not tried, 0 no audio, 1 audio
  SDL_AudioDeviceID audio = 0;
  int audioRate = kSampleRate;
  int toneHz = 0;
  long long tonePhase = 0;  // samples since the tone started

  // Scripted keys of the benchmarks (window::ScriptKeys).
  bool scripted = false;
  std::deque<int> script;
  bool keyInFlight = false;
  Uint64 keyPosted = 0;    // performance counter when the key in flight was posted
  Uint64 pausedTicks = 0;  // performance-counter ticks spent in Pause since then
  double keyCpuStart = 0;  // the thread's processor time then, in microseconds
  std::vector<window::KeyTime> keyTimes;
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
#if KORANDEL_VECTOR_ROWS
  sdl.vectorRows = __builtin_cpu_supports("ssse3");
#endif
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

// Changes at most this many rows apart are shown as one band: a band costs a call into the
// window system, a few unchanged rows in it cost next to nothing.
constexpr int kBandGap = 8;
// At most this many bands a frame; beyond, the two closest are joined.
constexpr int kMostBands = 8;

// The first and last byte in which two rows of `count` bytes differ; false when equal.
bool RowDifference(const uint8_t* a, const uint8_t* b, int count, int& first, int& last) {
  int lo = 0;
  while (lo + 8 <= count) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + lo, 8);
    std::memcpy(&y, b + lo, 8);
    if (x != y) break;
    lo += 8;
  }
  while (lo < count && a[lo] == b[lo]) ++lo;
  if (lo == count) return false;
  int hi = count;
  while (hi - 8 > lo) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + hi - 8, 8);
    std::memcpy(&y, b + hi - 8, 8);
    if (x != y) break;
    hi -= 8;
  }
  while (a[hi - 1] == b[hi - 1]) --hi;
  first = lo;
  last = hi - 1;
  return true;
}

// The areas of the page that differ from the page last shown, as bands of rows each with the
// columns that changed in them, top to bottom in sdl.bands; the copy of the page shown is
// brought up to date. The first picture of a page is one band of the whole page.
void ChangedBands(const uint8_t* page) {
  sdl.bands.clear();
  const size_t rowBytes = static_cast<size_t>(sdl.width);
  if (sdl.shown.size() != rowBytes * sdl.height) {
    sdl.shown.assign(page, page + rowBytes * sdl.height);
    sdl.bands.push_back({0, 0, sdl.width, sdl.height});
    return;
  }
  for (int y = 0; y < sdl.height; ++y) {
    const size_t at = rowBytes * y;
    // Most rows are as shown: the library's comparison passes over them fastest.
    if (std::memcmp(page + at, sdl.shown.data() + at, rowBytes) == 0) continue;
    int first = 0, last = 0;
    RowDifference(page + at, sdl.shown.data() + at, sdl.width, first, last);
    std::memcpy(sdl.shown.data() + at + first, page + at + first,
                static_cast<size_t>(last - first + 1));
    if (!sdl.bands.empty()) {
      window::Area& band = sdl.bands.back();
      if (y - (band.y + band.h) < kBandGap) {
        const int right = std::max(band.x + band.w, last + 1);
        band.x = std::min(band.x, first);
        band.w = right - band.x;
        band.h = y + 1 - band.y;
        continue;
      }
    }
    sdl.bands.push_back({first, y, last - first + 1, 1});
  }
  while (static_cast<int>(sdl.bands.size()) > kMostBands) {
    size_t closest = 0;
    for (size_t i = 1; i + 1 < sdl.bands.size(); ++i) {
      const auto gap = [&](size_t k) {
        return sdl.bands[k + 1].y - (sdl.bands[k].y + sdl.bands[k].h);
      };
      if (gap(i) < gap(closest)) closest = i;
    }
    window::Area& a = sdl.bands[closest];
    const window::Area& b = sdl.bands[closest + 1];
    const int right = std::max(a.x + a.w, b.x + b.w);
    a.x = std::min(a.x, b.x);
    a.w = right - a.x;
    a.h = b.y + b.h - a.y;
    sdl.bands.erase(sdl.bands.begin() + static_cast<long>(closest) + 1);
  }
}

// The first picture pixel (of `picture` pixels) that shows page pixel `index` or a later one,
// of `page` pixels: the picture pixel p shows page pixel p * page / picture, rounded down.
int FirstPictureOf(int index, int page, int picture) {
  return static_cast<int>((static_cast<long long>(index) * picture + page - 1) / page);
}

// A colour four times over: one store fills a run of up to four picture pixels.
struct Colour4 {
  Uint32 c[4];
};

// The 16 colours as the surface holds them: `colour4` each four times over, and `planes[b]`
// byte b of each, a table the processor's byte shuffles look up.
struct SurfaceColours {
  Colour4 colour4[16];
  alignas(16) uint8_t planes[4][16];
};

// For a picture `pictureW` columns wide: which page columns each picture column shows.
void MakeColumnTables(int pictureW) {
  const int pageW = sdl.width;
  sdl.runStart.resize(static_cast<size_t>(pageW) + 1);
  for (int x = 0; x <= pageW; ++x) sdl.runStart[x] = FirstPictureOf(x, pageW, pictureW);
  sdl.runWidth = pictureW;
  sdl.blockBase.clear();
  sdl.blockPick.clear();
  // Sixteen picture columns show at most sixteen page columns next to each other only where
  // the picture is at least as wide as the page.
  if (pictureW < pageW || pageW < 16) return;
  const int blocks = (pictureW + 15) / 16;
  sdl.blockBase.resize(static_cast<size_t>(blocks));
  sdl.blockPick.resize(static_cast<size_t>(blocks) * 16);
  // The page column a picture column shows; the columns past the picture's end (of the last
  // block) show the last one.
  const auto shows = [&](int p) {
    return static_cast<int>(static_cast<long long>(std::min(p, pictureW - 1)) * pageW / pictureW);
  };
  for (int k = 0; k < blocks; ++k) {
    // The last block's sixteen page bytes end at the row's end.
    const int base = std::min(shows(16 * k), pageW - 16);
    sdl.blockBase[k] = base;
    for (int i = 0; i < 16; ++i) {
      sdl.blockPick[static_cast<size_t>(16 * k + i)] =
          static_cast<uint8_t>(shows(16 * k + i) - base);
    }
  }
}

#if KORANDEL_VECTOR_ROWS
// Picture columns 16 first to 16 last - 1 of the page row `in`, sixteen at a time: the page
// bytes they show picked out by one shuffle, their colours looked up byte by byte by four.
__attribute__((target("ssse3"))) void MakeBlocks(const uint8_t* in, int first, int last,
                                                 const SurfaceColours& colours, Uint32* made) {
  const __m128i low4 = _mm_set1_epi8(15);
  const __m128i plane0 = _mm_load_si128(reinterpret_cast<const __m128i*>(colours.planes[0]));
  const __m128i plane1 = _mm_load_si128(reinterpret_cast<const __m128i*>(colours.planes[1]));
  const __m128i plane2 = _mm_load_si128(reinterpret_cast<const __m128i*>(colours.planes[2]));
  const __m128i plane3 = _mm_load_si128(reinterpret_cast<const __m128i*>(colours.planes[3]));
  const int* base = sdl.blockBase.data();
  const uint8_t* pick = sdl.blockPick.data();
  for (int k = first; k < last; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + base[k]));
    const __m128i which = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pick + 16 * k));
    const __m128i colour = _mm_and_si128(_mm_shuffle_epi8(bytes, which), low4);
    const __m128i b0 = _mm_shuffle_epi8(plane0, colour);
    const __m128i b1 = _mm_shuffle_epi8(plane1, colour);
    const __m128i b2 = _mm_shuffle_epi8(plane2, colour);
    const __m128i b3 = _mm_shuffle_epi8(plane3, colour);
    const __m128i low01 = _mm_unpacklo_epi8(b0, b1), high01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i low23 = _mm_unpacklo_epi8(b2, b3), high23 = _mm_unpackhi_epi8(b2, b3);
    auto* out = reinterpret_cast<__m128i*>(made + 16 * k);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(low01, low23));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low01, low23));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high01, high23));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high01, high23));
  }
}
#endif

// Draws the part of the picture that shows the page area `band` into the surface, scaled
// nearest-neighbour; returns that part in window pixels (empty when it shows no pixel).
SDL_Rect DrawBand(const uint8_t* page, const window::Area& band, const SDL_Rect& rect,
                  uint8_t* pixels, int pitch, const SurfaceColours& colours) {
  const int* run = sdl.runStart.data();
  const int x1 = run[band.x];
  const int x2 = run[band.x + band.w];  // one past the last
  const int y1 = FirstPictureOf(band.y, sdl.height, rect.h);
  const int y2 = FirstPictureOf(band.y + band.h, sdl.height, rect.h);
  if (x1 >= x2 || y1 >= y2) return SDL_Rect{0, 0, 0, 0};
  const size_t width = static_cast<size_t>(x2 - x1);
  // Whole blocks, and four pixels of room for the last store of a page pixel.
  sdl.pictureRow.resize(static_cast<size_t>(rect.w + 15) / 16 * 16 + 4);
  Uint32* made = sdl.pictureRow.data();
#if KORANDEL_VECTOR_ROWS
  const bool blocks = sdl.vectorRows && !sdl.portableRows && !sdl.blockBase.empty();
#endif
  int previous = -1;
  const Uint32* shown = made;  // the picture row of the page row `previous`
  for (int y = y1; y < y2; ++y) {
    const int source = static_cast<int>(static_cast<long long>(y) * sdl.height / rect.h);
    auto* out =
        reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(rect.y + y) * pitch) + rect.x;
    if (source != previous) {
      const uint8_t* in = page + static_cast<size_t>(source) * sdl.width;
      previous = source;
#if KORANDEL_VECTOR_ROWS
      if (blocks) {
        // The blocks inside the band straight into the surface's row; a block the band's
        // edge cuts made aside and its part copied. The rows after show that row again.
        const int inside1 = (x1 + 15) / 16, inside2 = x2 / 16;
        if (inside1 < inside2) MakeBlocks(in, inside1, inside2, colours, out);
        const auto cut = [&](int k) {
          const int from = std::max(16 * k, x1), to = std::min(16 * k + 16, x2);
          if (from == 16 * k && to == 16 * k + 16) return;  // whole, made in place
          MakeBlocks(in, k, k + 1, colours, made);
          std::memcpy(out + from, made + from, static_cast<size_t>(to - from) * 4);
        };
        const int first = x1 / 16, last = (x2 - 1) / 16;
        cut(first);
        if (last != first) cut(last);
        shown = out;
        continue;
      }
#endif
      // Each page pixel as stores of four picture pixels from its first one on, in order:
      // each store leaves the pixels past the page pixel's own to the stores after it.
      const int end = band.x + band.w;
      for (int x = band.x; x < end; ++x) {
        const Colour4& colour = colours.colour4[in[x] & 15];
        Uint32* to = made + run[x];
        Uint32* const stop = made + run[x + 1];
        do {
          std::memcpy(to, &colour, sizeof colour);
          to += 4;
        } while (to < stop);
      }
    }
    std::memcpy(out + x1, shown + x1, width * 4);
  }
  return SDL_Rect{rect.x + x1, rect.y + y1, x2 - x1, y2 - y1};
}

// Shows the page in the window's own surface, scaled nearest-neighbour by our own loop: no
// graphics library is loaded for it, which keeps the program small. Only the parts of the
// picture that show page areas changed since the last frame are drawn and given to the window,
// unless `force` (the window was exposed or resized) or the window's size changed.
void Show(bool force) {
  if (sdl.window == nullptr) return;
  const uint8_t* page = PageData();
  if (page == nullptr || PageWidth() != sdl.width || PageHeight() != sdl.height) return;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
  ChangedBands(page);
  const bool whole = force || surface->w != sdl.surfaceW || surface->h != sdl.surfaceH;
  if (whole) {
    sdl.bands.clear();
    sdl.bands.push_back({0, 0, sdl.width, sdl.height});
  }
  sdl.updated.clear();
  if (sdl.bands.empty()) return;

  const SDL_Rect rect = DisplayRect(surface->w, surface->h);
  if (whole || sdl.runWidth != rect.w || static_cast<int>(sdl.runStart.size()) != sdl.width + 1) {
    MakeColumnTables(rect.w);
  }
  SurfaceColours colours;
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = PaletteRgb(c);
    const Uint32 mapped = SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                                     static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    colours.colour4[c] = Colour4{{mapped, mapped, mapped, mapped}};
    for (int b = 0; b < 4; ++b) colours.planes[b][c] = static_cast<uint8_t>(mapped >> (8 * b));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole) {
    // The black around the picture; the picture itself is drawn over below.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, rect.x, surface->h},
                              {rect.x + rect.w, 0, surface->w - rect.x - rect.w, surface->h},
                              {rect.x, 0, rect.w, rect.y},
                              {rect.x, rect.y + rect.h, rect.w, surface->h - rect.y - rect.h}};
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    sdl.surfaceW = surface->w;
    sdl.surfaceH = surface->h;
  }
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (const window::Area& band : sdl.bands) {
    const SDL_Rect part = DrawBand(page, band, rect, pixels, surface->pitch, colours);
    if (part.w > 0 && part.h > 0) sdl.updated.push_back(part);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(sdl.window);
    sdl.updated.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
  } else if (!sdl.updated.empty()) {
    SDL_UpdateWindowSurfaceRects(sdl.window, sdl.updated.data(),
                                 static_cast<int>(sdl.updated.size()));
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
  sdl.runStart.clear();
  sdl.runWidth = 0;
}

void EndIfClosed() {
  if (sdl.closeRequested) throw ProgramExit{0};
}

// The processor time of the calling thread.
double ThreadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return 1e6 * static_cast<double>(now.tv_sec) + 1e-3 * static_cast<double>(now.tv_nsec);
}

// The keyboard event that gives the scripted key: text for a printable character, else the
// key of the key tables.
bool PostKey(int code) {
  SDL_Event event{};
  if (code >= 32 && code < 127) {
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(sdl.window);
    event.text.text[0] = static_cast<char>(code);
    return SDL_PushEvent(&event) == 1;
  }
  for (const KeyMapping& m : kKeys) {
    if (m.code != code) continue;
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(sdl.window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = m.key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(m.key);
    event.key.keysym.mod = KMOD_NONE;
    return SDL_PushEvent(&event) == 1;
  }
  return false;
}

// The time of the scripted key in flight ends: its frame has reached the window, or the
// program waits for the next key.
void EndKeyTime() {
  if (!sdl.keyInFlight) return;
  sdl.keyInFlight = false;
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 busy = now - sdl.keyPosted - std::min(sdl.pausedTicks, now - sdl.keyPosted);
  sdl.keyTimes.push_back(
      {1e6 * static_cast<double>(busy) / static_cast<double>(SDL_GetPerformanceFrequency()),
       ThreadCpuMicroseconds() - sdl.keyCpuStart});
}

// The program waits with no key left: the next scripted key is posted. True when one was.
bool NextScriptedKey() {
  EndKeyTime();
  while (!sdl.script.empty()) {
    const int code = sdl.script.front();
    sdl.script.pop_front();
    if (!PostKey(code)) continue;  // a key no keyboard event gives
    sdl.keyInFlight = true;
    sdl.pausedTicks = 0;
    sdl.keyCpuStart = ThreadCpuMicroseconds();
    sdl.keyPosted = SDL_GetPerformanceCounter();
    return true;
  }
  sdl.scripted = false;
  throw window::ScriptEnded{};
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
  if (sdl.startW > 0 && sdl.startH > 0) {
    windowW = sdl.startW;
    windowH = sdl.startH;
  }
  sdl.fullScreen = sdl.startFullScreen;
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | (sdl.fullScreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
  sdl.window = SDL_CreateWindow("KORANDEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                                windowH, flags);
  if (sdl.window == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    Close();
    return false;
  }
  sdl.width = width;
  sdl.height = height;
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
  if (sdl.keyInFlight && !sdl.updated.empty()) EndKeyTime();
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
  if (sdl.scripted && NextScriptedKey()) {
    PumpEvents();
    return;
  }
  SDL_Event event;
  // Wake at least every 100 ms to keep a tone's queue filled.
  if (SDL_WaitEventTimeout(&event, std::clamp(milliseconds, 1, 100))) Handle(event);
  PumpEvents();
  EndIfClosed();
}

void Pause(int milliseconds) {
  HeldFloatingPointTraps held;
  const Uint64 pauseStart = SDL_GetPerformanceCounter();
  struct PauseTime {
    Uint64 start;
    ~PauseTime() { sdl.pausedTicks += SDL_GetPerformanceCounter() - start; }
  } pauseTime{pauseStart};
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

namespace window {

std::vector<Area> LastUpdate() {
  std::vector<Area> areas;
  for (const SDL_Rect& r : sdl.updated) areas.push_back({r.x, r.y, r.w, r.h});
  return areas;
}

bool ReadPicture(std::vector<uint32_t>& pixels, int& width, int& height) {
  HeldFloatingPointTraps held;
  if (sdl.window == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  width = surface->w;
  height = surface->h;
  pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                                     static_cast<size_t>(y) * surface->pitch);
    for (int x = 0; x < width; ++x) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(in[x], surface->format, &r, &g, &b);
      pixels[static_cast<size_t>(y) * width + x] =
          (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

void Repaint() {
  HeldFloatingPointTraps held;
  Show(true);
}

bool ResizeWindow(int width, int height, int milliseconds) {
  HeldFloatingPointTraps held;
  if (sdl.window == nullptr) return false;
  SDL_SetWindowSize(sdl.window, width, height);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(milliseconds, 0));
  for (;;) {
    PumpEvents();
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
    if (surface != nullptr && surface->w == width && surface->h == height) {
      Show(true);
      return true;
    }
    if (SDL_GetTicks64() >= end) return false;
    SDL_Delay(5);
  }
}

void UsePortableRows(bool portable) {
  sdl.portableRows = portable;
}

void SetStartSize(int width, int height) {
  sdl.startW = width;
  sdl.startH = height;
}

void SetStartFullScreen(bool fullScreen) {
  sdl.startFullScreen = fullScreen;
}

void ScriptKeys(const std::vector<int>& keys) {
  sdl.script.assign(keys.begin(), keys.end());
  sdl.scripted = true;
  sdl.keyInFlight = false;
  sdl.keyTimes.clear();
}

std::vector<KeyTime> KeyTimes() {
  return sdl.keyTimes;
}

}  // namespace window

}  // namespace platform::presenter

#if defined(__SANITIZE_ADDRESS__)
// The desktop bus library that SDL starts keeps a buffer to the end of the process; that is
// its own, not ours, so the leak checker of the sanitized builds is told to pass over it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
