#include "media/sdl/font_lookup.hpp"

#include <fontconfig/fontconfig.h>

namespace media::sdl {

namespace {

// The file of fontconfig's best match for a pattern, if its family is the one asked for
// (fontconfig always answers with some font).
std::string find_font(const char* pattern_text, const char* family) {
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
  if (!pattern) return file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    FcChar8* found_family = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(found_family)).find(family) != std::string::npos)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

AndikaFiles find_andika() {
  AndikaFiles files{find_font("Andika", "Andika"), find_font("Andika:bold", "Andika")};
  if (files.bold == files.regular) files.bold.clear();
  return files;
}

}  // namespace media::sdl
