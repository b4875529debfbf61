#include "engine/services/WebHaptics.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A browser without it (Safari) feels nothing; the call is not an error.
// JavaScript, not C++: the layout is the page's.
// clang-format off
EM_JS(void, engine_web_vibrate, (const double* times, int count), {
  if (typeof navigator.vibrate !== 'function') return;
  var list = [];
  for (var i = 0; i < count; i++) list.push(HEAPF64[(times >> 3) + i]);
  navigator.vibrate(list.length === 1 ? list[0] : list);
});
EM_JS(int, engine_web_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
// clang-format on
#endif

namespace engine {
namespace {

void Send(const std::vector<int64_t>& times) {
#ifdef __EMSCRIPTEN__
  std::vector<double> values(times.begin(), times.end());
  engine_web_vibrate(values.data(), static_cast<int>(values.size()));
#else
  (void)times;
#endif
}

}  // namespace

std::vector<int64_t> WebHaptics::WebPattern(std::span<const int64_t> pattern, int repeat) {
  std::vector<int64_t> android(pattern.begin(), pattern.end());
  for (int64_t& t : android) t = std::max<int64_t>(t, 0);
  if (repeat >= 0 && repeat < static_cast<int>(android.size())) {
    int64_t loop = 0;
    for (size_t i = static_cast<size_t>(repeat); i < android.size(); ++i) loop += android[i];
    const size_t end = android.size();
    int64_t total = 0;
    for (int64_t t : android) total += t;
    // Spelled out until it has run kLoopMilliseconds; a loop of nothing but zeros never ends, so not at all.
    while (loop > 0 && total < kLoopMilliseconds) {
      for (size_t i = static_cast<size_t>(repeat); i < end; ++i) android.push_back(android[i]);
      total += loop;
    }
  }
  // The web's list starts with a buzz: a zero-length one stands before the first wait.
  std::vector<int64_t> web;
  if (!android.empty() && android[0] > 0) web.push_back(0);
  web.insert(web.end(), android.begin() + (android.empty() || android[0] > 0 ? 0 : 1), android.end());
  bool buzzes = false;
  for (size_t i = 0; i < web.size(); i += 2) buzzes = buzzes || web[i] > 0;
  if (!buzzes) return {};
  // A trailing pause is felt as nothing.
  if (web.size() % 2 == 0) web.pop_back();
  return web;
}

void WebHaptics::Vibrate(int64_t milliseconds) {
  if (milliseconds > 0) Send({milliseconds});
}

void WebHaptics::Vibrate(std::span<const int64_t> pattern, int repeat) {
  std::vector<int64_t> web = WebPattern(pattern, repeat);
  if (!web.empty()) Send(web);
}

void WebHaptics::Cancel() { Send({0}); }

bool WebHaptics::HasVibrator() {
#ifdef __EMSCRIPTEN__
  return engine_web_can_vibrate() != 0;
#else
  return false;
#endif
}

}  // namespace engine
