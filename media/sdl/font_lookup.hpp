#pragma once

#include <string>

namespace media::sdl {

// The font files of the children's font the texts are drawn in, as fontconfig finds them; empty
// when it finds none. The player and the course builder look it up the same way, so the builder
// measures text in the very font the player draws it with.
struct AndikaFiles {
  std::string regular;
  std::string bold;  // empty when there is no bold face of its own
};
AndikaFiles find_andika();

}  // namespace media::sdl
