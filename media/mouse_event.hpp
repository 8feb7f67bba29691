#pragma once

#include <cstdint>
#include <functional>

#include "media/geometry.hpp"
#include "media/handler_key.hpp"

namespace media {

class Clip;

enum class MouseEventType : std::uint8_t { Press, Release, Click, RollOver, RollOut };

// What a handler receives. `target` is the clip under the pointer that took the event;
// `current_target` is the clip the handler was attached to (they differ while bubbling).
// Both stay alive for the length of the handler.
struct MouseEvent {
  MouseEventType type = MouseEventType::Click;
  Clip* target = nullptr;
  Clip* current_target = nullptr;
  Point stage_point;
};

using MouseHandler = std::function<void(const MouseEvent&)>;

}  // namespace media
