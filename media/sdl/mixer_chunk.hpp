#pragma once

#include <string>

struct Mix_Chunk;

namespace media::sdl {

struct DecodedMp3;

// The decoded sound converted to the open mixer's rate, format and channels, as a chunk that
// owns its samples: Mix_FreeChunk frees them with it, so they live exactly as long as the chunk
// plays. Null with the reason in `why` when the mixer is not open or the conversion fails.
Mix_Chunk* chunk_for_mixer(const DecodedMp3& sound, std::string& why);

}  // namespace media::sdl
