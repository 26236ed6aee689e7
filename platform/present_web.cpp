// The web presenter of the browser build: the page drawn into the canvas of index.html (scaled
// by the page's script with the display aspect kept and nearest-neighbour pixels), keys from
// the browser's keyboard events, the speaker through Web Audio or a visual bell.
//
// The program runs on the browser's only thread, so every wait for a key or a pause is a yield
// to the browser (Asyncify unwinds the program's stack and rewinds it when the wait ends). Work
// that takes long (a stage's solver) yields at most once per 16 ms from PresentPage and PollKey,
// so that the tab stays responsive and the progress bar is painted.
//
// The script side (platform/web/korandel.js) owns the canvas, the key queue, the audio and
// the storage; this file only calls the functions it sets on Module.korandel.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/presenter.h"

// clang-format off
EM_JS(int, korandel_web_open, (int width, int height, double aspect), {
  return Module.korandel.open(width, height, aspect) ? 1 : 0;
});
EM_JS(void, korandel_web_close, (), { Module.korandel.close(); });
EM_JS(void, korandel_web_present, (const void* rgba, int width, int first, int last), {
  Module.korandel.present(rgba, width, first, last);
});
EM_JS(int, korandel_web_take_key, (), { return Module.korandel.takeKey(); });
EM_JS(int, korandel_web_has_key, (), { return Module.korandel.hasKey() ? 1 : 0; });
// Suspends the program until `milliseconds` have passed, or a key arrives when `forKey`.
EM_JS(void, korandel_web_wait, (int milliseconds, int forKey), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.korandel.wait(milliseconds, forKey !== 0, wakeUp);
  });
});
EM_JS(void, korandel_web_tone, (int hz), { Module.korandel.tone(hz); });
EM_JS(int, korandel_web_sound_available, (), { return Module.korandel.soundAvailable() ? 1 : 0; });
// clang-format on

namespace platform::presenter {

namespace {

// The longest the program works without giving the browser a turn.
constexpr double kYieldMilliseconds = 16.0;

struct WebState {
  bool open = false;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> shown;  // the page as last shown
  std::vector<uint32_t> rgba;  // the canvas' pixels, one RGBA word each
  double lastYield = 0.0;      // when the browser last had a turn (ms)
};

WebState web;

// The page rows that differ from the page last shown, as [first, last] (first > last: none);
// the copy of the page shown is brought up to date.
void ChangedRows(const uint8_t* page, int& first, int& last) {
  const size_t rowBytes = static_cast<size_t>(web.width);
  first = web.height;
  last = -1;
  if (web.shown.size() != rowBytes * web.height) {
    web.shown.assign(page, page + rowBytes * web.height);
    first = 0;
    last = web.height - 1;
    return;
  }
  for (int y = 0; y < web.height; ++y) {
    const size_t at = rowBytes * y;
    if (std::memcmp(page + at, web.shown.data() + at, rowBytes) != 0) {
      first = std::min(first, y);
      last = y;
    }
  }
  if (last >= first) {
    std::memcpy(web.shown.data() + rowBytes * first, page + rowBytes * first,
                rowBytes * (last - first + 1));
  }
}

void Yield(int milliseconds, bool forKey) {
  korandel_web_wait(milliseconds, forKey ? 1 : 0);
  web.lastYield = emscripten_get_now();
}

// A turn for the browser when the program has worked for a while without one.
void YieldIfDue() {
  if (emscripten_get_now() - web.lastYield >= kYieldMilliseconds) Yield(0, false);
}

}  // namespace

bool DisplayAvailable() {
  return true;
}

bool Open(int width, int height) {
  Close();
  if (width <= 0 || height <= 0) return false;
  if (korandel_web_open(width, height, DisplayAspect()) == 0) return false;
  web.open = true;
  web.width = width;
  web.height = height;
  web.shown.clear();
  web.rgba.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  web.lastYield = emscripten_get_now();
  return true;
}

void Close() {
  if (web.open) korandel_web_close();
  web = WebState{};
}

void PresentPage() {
  if (!web.open) return;
  const uint8_t* page = PageData();
  if (page == nullptr || PageWidth() != web.width || PageHeight() != web.height) return;
  int first = 0, last = -1;
  ChangedRows(page, first, last);
  if (last >= first) {
    uint32_t palette[16];
    for (int c = 0; c < 16; ++c) {
      const uint32_t rgb = PaletteRgb(c);  // 0xRRGGBB; the canvas wants R, G, B, A in memory
      palette[c] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    const size_t from = static_cast<size_t>(first) * web.width;
    const size_t to = static_cast<size_t>(last + 1) * web.width;
    for (size_t i = from; i < to; ++i) web.rgba[i] = palette[page[i] & 15];
  }
  // Called also when nothing changed, so that the script can time a key's frame.
  korandel_web_present(web.rgba.data(), web.width, first, last);
  YieldIfDue();
}

bool PollKey(int& key) {
  const int taken = korandel_web_take_key();
  if (taken >= 0) {
    key = taken;
    return true;
  }
  YieldIfDue();
  return false;
}

void WaitForEvent(int milliseconds) {
  if (korandel_web_has_key() != 0) return;
  Yield(std::max(milliseconds, 0), true);
}

void Pause(int milliseconds) {
  Yield(std::max(milliseconds, 0), false);
}

void Tone(int hz) {
  korandel_web_tone(hz > 0 ? hz : 0);
}

bool SoundAvailable() {
  return korandel_web_sound_available() != 0;
}

int64_t Milliseconds() {
  return static_cast<int64_t>(emscripten_get_now());
}

}  // namespace platform::presenter
