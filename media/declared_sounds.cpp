/*
 * Walks a movie's symbols and lists the sound files that their classes' contracts say they play.
 * For each symbol with a known contract it takes the declared sounds first, once for the clip or
 * once per present family member, then the settings that name a sound. Every candidate goes
 * through one helper, which resolves the path against the movie's folder.
 */
#include "media/declared_sounds.hpp"

#include <string_view>

#include "media/behaviour_contract.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/family_members.hpp"
#include "media/movie.hpp"

namespace media {

namespace {

// Several placements may share a name, so one that spans the frame is enough.
bool holds_child(const Symbol& owner, const std::string& name, int frame) {
  for (const auto& p : owner.placements)
    if (p.name == name && p.spans(frame)) return true;
  return false;
}

}  // namespace

std::string DeclaredSound::place() const {
  return "symbol " + symbol + (member.empty() ? std::string() : ": child " + member);
}

std::vector<DeclaredSound> declared_sounds(const Movie& movie, const ClassRegistry& classes) {
  std::vector<DeclaredSound> out;
  const std::string folder = movie.folder();
  const auto add = [&](const Symbol& symbol, std::string member, const std::string& name, std::string_view relative) {
    // Paths that do not resolve are dropped here, so entries hold normalised package paths.
    if (auto file = ContentPackage::resolve(folder, relative))
      out.push_back({std::move(*file), symbol.name, std::move(member), name});
  };
  for (const auto& entry : movie.symbols) {
    // A plain reference, not a structured binding: clang 14 (the fuzz build) can't capture one.
    const Symbol& symbol = entry.second;
    if (symbol.class_name.empty()) continue;
    const BehaviourContract* contract = classes.contract(symbol.class_name);
    if (!contract) continue;
    for (const SoundNeed& sound : contract->sounds) {
      if (sound.per_member.empty()) {
        add(symbol, {}, sound.name, sound.path);
        continue;
      }
      const ChildNeed* family = contract->child(sound.per_member);
      if (!family) continue;
      // Presence is judged on the family's first frame: a member placed only on other frames does
      // not count.
      const auto holds = [&symbol, family](const std::string& name) {
        return holds_child(symbol, name, family->first_frame);
      };
      // For a family named "btn" and k = 3 the member is "btn3", and the path is the one the
      // declaration gives for 3.
      for (int k : present_members(symbol, *contract, *family, holds))
        add(symbol, family->name + std::to_string(k), sound.name, sound.path_of(k));
    }
    for (const SettingNeed& need : contract->settings) {
      if (!need.names_sound) continue;
      const auto it = symbol.settings.find(need.name);
      // The type is tested before the text is read, and an unset or empty setting adds no entry.
      if (it == symbol.settings.end() || !it->second.is_string() || it->second.as_string().empty()) continue;
      add(symbol, {}, "setting " + need.name, it->second.as_string());
    }
  }
  return out;
}

}  // namespace media
