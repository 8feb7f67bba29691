#pragma once

#include <SDL_mixer.h>

#include <string>

namespace media::sdl {

// The SDL_mixer functions the program calls, found in the library opened while it runs (see
// SharedLibrary): linked at build time, it and the codecs it brings (FluidSynth and its sound
// servers, ModPlug, FLAC, Opus, Vorbis) would be loaded before main on every start.
struct MixerLibrary {
  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_OpenAudio) open_audio = nullptr;
  decltype(&::Mix_CloseAudio) close_audio = nullptr;
  decltype(&::Mix_QuerySpec) query_spec = nullptr;
  decltype(&::Mix_AllocateChannels) allocate_channels = nullptr;
  decltype(&::Mix_ChannelFinished) channel_finished = nullptr;
  decltype(&::Mix_HookMusicFinished) hook_music_finished = nullptr;
  decltype(&::Mix_QuickLoad_RAW) quick_load_raw = nullptr;
  decltype(&::Mix_FreeChunk) free_chunk = nullptr;
  decltype(&::Mix_GetChunk) get_chunk = nullptr;
  decltype(&::Mix_PlayChannel) play_channel = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_HaltChannel) halt_channel = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_LoadMUSType_RW) load_mus_type_rw = nullptr;
  decltype(&::Mix_FreeMusic) free_music = nullptr;
  decltype(&::Mix_PlayMusic) play_music = nullptr;
  decltype(&::Mix_PlayingMusic) playing_music = nullptr;
  decltype(&::Mix_HaltMusic) halt_music = nullptr;
  decltype(&::Mix_VolumeMusic) volume_music = nullptr;

  // SDL_mixer, opened by the first call from any thread (a second caller waits for it); null
  // when it can't be opened or lacks a function, with the reason in `why` if given.
  static const MixerLibrary* get(std::string* why = nullptr);
};

}  // namespace media::sdl
