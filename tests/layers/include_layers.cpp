/*
 * Checks that source files in each layer's folder include nothing from folders forbidden to that
 * layer. layer_rules() holds the table, and find_breaches() walks a table it is given, reads the
 * files line by line and turns each include into a path from the tree's root. That common form
 * lets one prefix test compare includes written in different ways. The result is a list of
 * breaches, empty when the rules are kept, and each can describe itself in one line.
 */
#include "include_layers.hpp"

#include <algorithm>
#include <fstream>
#include <regex>

namespace course::layers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSourceExtensions[] = {".cpp", ".hpp", ".h"};

// The extension includes its dot and is compared exactly, so "x.HPP" or "x.cc" is not read.
bool is_source(const fs::path& file) {
  const std::string extension = file.extension().string();
  return std::find(std::begin(kSourceExtensions), std::end(kSourceExtensions), extension) != std::end(kSourceExtensions);
}

// `path` lies under `folder` ("shell/" holds "shell/x.hpp"; "media/sdl" holds "media/sdl/y.hpp").
bool under(std::string_view path, std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  // The slash after the prefix keeps "shell" from matching "shellfish/x.hpp". The size test comes
  // first so that path[folder.size()] is a real character, and it makes a path equal to the folder
  // count as not under it.
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

// The included file as a path from the tree's root; empty when it lies outside the tree.
std::string resolve(const fs::path& root, const fs::path& source, char delimiter, const std::string& written) {
  // Normalising first means a detour such as "media/../shell/x.hpp" is judged as "shell/x.hpp".
  fs::path from_root = fs::path(written).lexically_normal();
  if (delimiter == '"') {
    // A path that climbs ("../sdl/x.hpp") can only mean one beside the file.
    const fs::path beside = (source.parent_path() / written).lexically_normal();
    // A file beside the source wins over one at the root, as with the preprocessor:
    // "../shell/x.hpp" in media/clip.cpp becomes "shell/x.hpp". A quoted path found in neither
    // place is kept as written from the root, so it is still judged.
    if (written.starts_with(".") || fs::exists(root / beside)) from_root = beside;
  } else if (!fs::exists(root / from_root)) {
    return {};  // a system header
  }
  const std::string path = from_root.generic_string();
  if (path.empty() || path.starts_with("..") || from_root.is_absolute()) return {};
  return path;
}

}  // namespace

// What a rule does not list is allowed, and a forbidden folder covers its subfolders. Nested
// folders such as media/sdl need rules of their own, because the search does not descend from
// media into them.
const std::vector<LayerRule>& layer_rules() {
  static const std::vector<LayerRule> rules{
      {"media", {"media/compose", "media/sdl", "media/testing", "shell", "exercises", "poster", "app", "web", "tools"},
       "the runtime sees nothing above it"},
      {"media/compose", {"media/sdl", "media/testing", "shell", "exercises", "poster", "app", "web", "tools"},
       "platform-free drawing, shared by both backends, sees the runtime only"},
      {"media/testing", {"media/sdl", "shell", "exercises", "poster", "app", "web", "tools"},
       "the fakes stand in for the backends under the runtime alone"},
      {"media/sdl", {"shell", "exercises", "poster", "app", "web", "tools"},
       "the desktop backends know no behaviour and no program"},
      {"shell", {"exercises", "poster", "app", "media/sdl", "media/testing", "web"},
       "a behaviour sees the runtime, not its siblings, the programs or a backend"},
      {"exercises", {"shell", "poster", "app", "media/sdl", "media/testing", "web"},
       "a behaviour sees the runtime, not its siblings, the programs or a backend"},
      {"poster", {"shell", "exercises", "app", "media/sdl", "media/testing", "web"},
       "a behaviour sees the runtime, not its siblings, the programs or a backend"},
      {"app", {"web", "tools", "media/testing"}, "the desktop program is no web program, no tool and no test"},
      {"web", {"media/sdl", "media/testing", "tools"}, "the web edition has its own backends"},
  };
  return rules;
}

std::string Breach::describe() const {
  // Gives, for instance, "media/clip.cpp:12: includes shell/x.hpp, which media/ must not".
  return source + ":" + std::to_string(line) + ": includes " + included + ", which " + rule + "/ must not";
}

std::vector<Breach> find_breaches(const fs::path& root, const std::vector<LayerRule>& rules) {
  // Group 1 is the opening delimiter, which resolve() needs to tell the two forms apart, and group
  // 2 is the path. The anchor leaves out an include behind "//".
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Breach> found;
  for (const LayerRule& rule : rules) {
    const fs::path folder = root / rule.folder;
    // A folder absent from the tree yields no breach, so a rule may name one that a small test
    // tree lacks.
    if (!fs::is_directory(folder)) continue;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && is_source(entry.path())) sources.push_back(entry.path().lexically_relative(root));
    // Directory order is unspecified; sorting makes the report the same from run to run.
    std::sort(sources.begin(), sources.end());

    for (const fs::path& source : sources) {
      std::ifstream in(root / source);
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (!std::regex_search(text, m, include_line)) continue;
        const std::string included = resolve(root, source, m[1].str()[0], m[2].str());
        if (included.empty()) continue;
        for (std::string_view forbidden : rule.forbidden) {
          if (!under(included, forbidden)) continue;
          found.push_back({source.generic_string(), line, included, std::string(rule.folder)});
          // One include gives at most one breach per rule, even if several forbidden folders match
          // it.
          break;
        }
      }
    }
  }
  return found;
}

}  // namespace course::layers
