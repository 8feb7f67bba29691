/*
 * Fills a table of SDL_ttf function pointers at run time and hands it out through
 * TtfLibrary::get(), which passes find_all to the shared opened_table helper.
 */
#include "media/sdl/ttf_library.hpp"

#include "media/sdl/shared_library.hpp"

namespace media::sdl {

namespace {

// The library of the SDL_ttf 2 the program is built against.
constexpr const char* kTtfLibrary = "libSDL2_ttf-2.0.so.0";

// Each string must name the same function as its member's decltype, since the compiler can't check
// the text.
bool find_all(SharedLibrary& library, TtfLibrary& f) {
  return library.find("TTF_Init", f.init) && library.find("TTF_Quit", f.quit) &&
         library.find("TTF_OpenFont", f.open_font) && library.find("TTF_CloseFont", f.close_font) &&
         library.find("TTF_SetFontStyle", f.set_font_style) &&
         library.find("TTF_SetFontWrappedAlign", f.set_font_wrapped_align) &&
         library.find("TTF_RenderUTF8_Blended_Wrapped", f.render_utf8_blended_wrapped);
}

}  // namespace

const TtfLibrary* TtfLibrary::get(std::string* why) {
  return opened_table<TtfLibrary, find_all>(kTtfLibrary, "SDL_ttf", why);
}

}  // namespace media::sdl
