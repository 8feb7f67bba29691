/*
 * Turns decoded 16-bit samples into a chunk in the format the mixer was opened with. It asks the
 * mixer for that format, then fills one SDL_malloc buffer by the cheapest route that fits: a plain
 * copy, the program's own converter, or an SDL audio stream. The buffer is then wrapped in a chunk
 * that takes it over; until that succeeds, each failure has to free it here.
 */
#include "media/sdl/mixer_chunk.hpp"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "media/sdl/mixer_library.hpp"
#include "media/sdl/mp3_decoder.hpp"
#include "media/sdl/sample_conversion.hpp"

namespace media::sdl {

namespace {

// Frees the stream on every way out of the conversion branch, including the early returns.
struct StreamCloser {
  SDL_AudioStream* stream;
  ~StreamCloser() {
    if (stream) SDL_FreeAudioStream(stream);
  }
};

}  // namespace

Mix_Chunk* chunk_for_mixer(const DecodedMp3& sound, std::string& why) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  const MixerLibrary* mix = MixerLibrary::get(&why);
  if (!mix) return nullptr;
  if (!mix->query_spec(&rate, &format, &channels)) {
    why = "the mixer is not open";
    return nullptr;
  }
  if (sound.samples.empty() || sound.channels <= 0 || sound.sample_rate <= 0) {
    why = "it holds no audio";
    return nullptr;
  }
  // Bytes, not samples: 1,000 samples make 2,000 bytes.
  const std::size_t in_bytes = sound.samples.size() * sizeof(std::int16_t);
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  std::vector<std::int16_t> converted;
  if (rate == sound.sample_rate && channels == sound.channels && format == AUDIO_S16SYS) {
    buffer = static_cast<Uint8*>(SDL_malloc(in_bytes));
    if (buffer) std::memcpy(buffer, sound.samples.data(), in_bytes);
    length = static_cast<Uint32>(in_bytes);
  } else if (format == AUDIO_S16SYS &&
             convert_samples(sound.samples, sound.sample_rate, sound.channels, rate, channels, converted)) {
    // The course's own sounds (22.05 kHz for a mixer at 44.1): a sound starts within the frame
    // that asks for it, where SDL's converter took 11 ms for a sentence of 4 s.
    const std::size_t out_bytes = converted.size() * sizeof(std::int16_t);
    // Copied out of the vector because the chunk's memory is later released with SDL_free.
    buffer = static_cast<Uint8*>(SDL_malloc(out_bytes));
    if (buffer) std::memcpy(buffer, converted.data(), out_bytes);
    length = static_cast<Uint32>(out_bytes);
  } else {
    StreamCloser s{SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(sound.channels), sound.sample_rate, format,
                                      static_cast<Uint8>(channels), rate)};
    // The flush makes the stream hand over what its resampler still holds back; without it the end
    // of the sound could be missing.
    if (!s.stream || SDL_AudioStreamPut(s.stream, sound.samples.data(), static_cast<int>(in_bytes)) != 0 ||
        SDL_AudioStreamFlush(s.stream) != 0) {
      why = std::string("it can't be converted for the mixer: ") + SDL_GetError();
      return nullptr;
    }
    const int available = SDL_AudioStreamAvailable(s.stream);
    if (available <= 0) {
      why = "it holds no audio";
      return nullptr;
    }
    buffer = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(available)));
    // A failed allocation gives -1 here, so it leaves through the same branch as a failed read;
    // SDL_free accepts null.
    const int got = buffer ? SDL_AudioStreamGet(s.stream, buffer, available) : -1;
    if (got <= 0) {
      SDL_free(buffer);
      why = "it can't be converted for the mixer";
      return nullptr;
    }
    length = static_cast<Uint32>(got);
  }
  if (!buffer) {
    why = "there is not enough memory for it";
    return nullptr;
  }
  // The mixer keeps this pointer and copies nothing, so the buffer must outlive the chunk.
  Mix_Chunk* chunk = mix->quick_load_raw(buffer, length);
  if (!chunk) {
    // No chunk took the buffer over, so it is still ours to free.
    SDL_free(buffer);
    why = std::string("the mixer refused it: ") + SDL_GetError();
    return nullptr;
  }
  // The chunk owns the samples from here: the mixer's Mix_FreeChunk releases both with SDL_free.
  chunk->allocated = 1;
  return chunk;
}

}  // namespace media::sdl
