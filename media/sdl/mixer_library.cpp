/*
 * Fills a table of function pointers from the SDL_mixer library at run time, so callers reach the
 * mixer through the table's fields and not through linked symbols.
 */
#include "media/sdl/mixer_library.hpp"

#include "media/sdl/shared_library.hpp"

namespace media::sdl {

namespace {

// The library of the SDL_mixer 2 the program is built against.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// Stops at the first name not found and returns false, leaving the later fields null. Names are
// plain strings the compiler can't match to their fields, so a new function needs its field and
// the right name paired here.
bool find_all(SharedLibrary& library, MixerLibrary& f) {
  return library.find("Mix_Init", f.init) && library.find("Mix_Quit", f.quit) &&
         library.find("Mix_OpenAudio", f.open_audio) && library.find("Mix_CloseAudio", f.close_audio) &&
         library.find("Mix_QuerySpec", f.query_spec) &&
         library.find("Mix_AllocateChannels", f.allocate_channels) &&
         library.find("Mix_ChannelFinished", f.channel_finished) &&
         library.find("Mix_HookMusicFinished", f.hook_music_finished) &&
         library.find("Mix_QuickLoad_RAW", f.quick_load_raw) && library.find("Mix_FreeChunk", f.free_chunk) &&
         library.find("Mix_GetChunk", f.get_chunk) && library.find("Mix_PlayChannel", f.play_channel) &&
         library.find("Mix_Playing", f.playing) && library.find("Mix_HaltChannel", f.halt_channel) &&
         library.find("Mix_Volume", f.volume) && library.find("Mix_LoadMUSType_RW", f.load_mus_type_rw) &&
         library.find("Mix_FreeMusic", f.free_music) && library.find("Mix_PlayMusic", f.play_music) &&
         library.find("Mix_PlayingMusic", f.playing_music) && library.find("Mix_HaltMusic", f.halt_music) &&
         library.find("Mix_VolumeMusic", f.volume_music);
}

}  // namespace

// The mixer's channel callback uses the result without a null check, which holds because callbacks
// are only set after a call here has succeeded.
const MixerLibrary* MixerLibrary::get(std::string* why) {
  return opened_table<MixerLibrary, find_all>(kMixerLibrary, "SDL_mixer", why);
}

}  // namespace media::sdl
