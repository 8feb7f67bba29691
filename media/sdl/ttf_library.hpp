#pragma once

#include <SDL_ttf.h>

#include <string>

namespace media::sdl {

// The SDL_ttf functions the text rasteriser calls, found in the library opened while the
// program runs (see SharedLibrary): linked at build time, it and what it brings (HarfBuzz, GLib,
// graphite2, PCRE2) would be loaded before main on every start. Texts are first drawn on the
// helper thread that warms the compositor up while the window opens, which opens it.
struct TtfLibrary {
  decltype(&::TTF_Init) init = nullptr;
  decltype(&::TTF_Quit) quit = nullptr;
  decltype(&::TTF_OpenFont) open_font = nullptr;
  decltype(&::TTF_CloseFont) close_font = nullptr;
  decltype(&::TTF_SetFontStyle) set_font_style = nullptr;
  decltype(&::TTF_SetFontWrappedAlign) set_font_wrapped_align = nullptr;
  decltype(&::TTF_RenderUTF8_Blended_Wrapped) render_utf8_blended_wrapped = nullptr;

  // SDL_ttf, opened by the first call from any thread (a second caller waits for it); null when
  // it can't be opened or lacks a function, with the reason in `why` if given.
  static const TtfLibrary* get(std::string* why = nullptr);
};

}  // namespace media::sdl
