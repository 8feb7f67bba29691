#pragma once

#include <cstdint>

namespace media {

// How long a pointer held down on the stage (a finger, a pen) may send nothing before a new
// press takes the stage's one pointer from it: a lift that was lost (the system kept it, the
// device went) must not hold the pointer for good. A finger held still is silent, since only
// a move sends anything; a child holds a word card still while it says its word (up to 1.3 s in
// the sample course) and may hold a word while a page says what to do (up to 5.4 s), with the
// other hand on the screen meanwhile. A lost lift costs at most this long.
//
// The web's pointer (web/web_pointer.*) gives way by it; the desktop's (media/sdl/pointer_input.*)
// keeps the same rule as PointerInput::kSilentFingerMs.
inline constexpr std::uint32_t kSilentPointerMs = 8000;

// Whether a pointer last heard at `last_ms` has been silent too long at `now_ms` (times of one
// clock, in milliseconds; a time before `last_ms` is never long after it).
constexpr bool silent_too_long(double last_ms, double now_ms) { return now_ms - last_ms >= kSilentPointerMs; }

}  // namespace media
