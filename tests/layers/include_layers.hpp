#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace course::layers {

// One rule of the layering: the sources of `folder` (its own files, not its subfolders', which
// have rows of their own) include nothing under any of `forbidden`.
struct LayerRule {
  std::string_view folder;
  std::vector<std::string_view> forbidden;
  std::string_view why;
};

// The layers of the tree, lowest first.
const std::vector<LayerRule>& layer_rules();

// An include that breaks a rule; describe() says it as
// "media/clip.cpp:3: includes shell/unit_menu.hpp, which media/ must not".
struct Breach {
  std::string source;    // the including file, from the tree's root
  int line = 0;
  std::string included;  // the included file, from the tree's root
  std::string rule;      // the rule's folder

  std::string describe() const;
  bool operator==(const Breach&) const = default;
};

// Every include of every C++ source (.cpp, .hpp, .h) under the rules' folders of `root` that
// reaches a forbidden folder, in the order of the rules, then of the files and their lines. A
// quoted include resolves as the compiler resolves it: beside the including file when that file
// is there (or the path climbs with ".."), else from the tree's root; an include in angle brackets counts when the tree holds
// it. Paths are compared lexically normalised, so "../shell/x.hpp" is caught too.
std::vector<Breach> find_breaches(const std::filesystem::path& root,
                                  const std::vector<LayerRule>& rules = layer_rules());

}  // namespace course::layers
