#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/color.hpp"
#include "media/symbol.hpp"

namespace media {

// Stage settings carried by the launcher movie. What a movie leaves out takes these values;
// the reader refuses a frame rate that is not above 0, so a stage's fps is always a divisor.
struct StageSettings {
  int width = 1280;
  int height = 720;
  double fps = 24;
  Color background{255, 255, 255, 255};
};

// A parsed content movie: its library of symbols and the root symbol. Immutable once read and
// shared by every clip built from it.
struct Movie {
  std::string path;            // package-relative, without extension ("contents/mainScenes/units/unit7/poster")
  std::uint64_t id = 0;        // unique per load; sounds and tweens started for the movie carry it
  std::optional<StageSettings> stage;
  std::string root;            // name of the root symbol
  std::map<std::string, Symbol, std::less<>> symbols;
  std::vector<std::string> assets;   // package-relative paths of pictures and sounds it names
  std::uint64_t bytes = 0;     // movie file plus assets, as counted for progress
  // The bytes of the pictures and sounds it names, read with the movie on the loader's thread,
  // by package path, so nothing is read from disk on the main thread while it shows. A file
  // that could not be read is absent (the load said why).
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> asset_bytes;
  // Whether the load read the assets (a movie parsed from text alone did not): then an asset
  // missing from asset_bytes was refused, and its problem already logged.
  bool assets_read = false;

  const Symbol* symbol(std::string_view name) const;
  // Folder of the movie inside the package ("" for the package root, else ending in "/").
  std::string folder() const;
};

}  // namespace media
