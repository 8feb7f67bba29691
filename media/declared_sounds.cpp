#include "media/declared_sounds.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "media/behaviour_contract.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/movie.hpp"

namespace media {

namespace {

bool holds_child(const Symbol& owner, const std::string& name, int frame) {
  for (const auto& p : owner.placements)
    if (p.name == name && p.spans(frame)) return true;
  return false;
}

// How many members a counted family has in this symbol; nothing for a count its setting gives
// wrongly (the class reports that, and binds no member by it).
std::optional<int> member_count(const Symbol& symbol, const BehaviourContract& contract, const MemberCount& count) {
  if (count.setting.empty()) return count.fixed;
  const SettingNeed* need = contract.setting(count.setting);
  const auto it = symbol.settings.find(count.setting);
  if (it == symbol.settings.end() || it->second.is_null()) return need ? need->whole_number_fallback() : 0;
  const double d = it->second.as_number();
  if (!it->second.is_number() || d != std::floor(d) || d < 0) return std::nullopt;
  return static_cast<int>(d);
}

// The numbers of the family's members the symbol holds where its class addresses them.
std::vector<int> present_members(const Symbol& symbol, const BehaviourContract& contract, const ChildNeed& family) {
  std::vector<int> present;
  if (family.grid) return present;
  const auto here = [&](int k) { return holds_child(symbol, family.name + std::to_string(k), family.first_frame); };
  if (family.count.open) {
    for (int k = family.first; here(k); ++k) present.push_back(k);
    return present;
  }
  const std::optional<int> members = member_count(symbol, contract, family.count);
  for (int k = family.first; members && k < family.first + *members; ++k)
    if (here(k)) present.push_back(k);
  return present;
}

}  // namespace

std::string DeclaredSound::place() const {
  return "symbol " + symbol + (member.empty() ? std::string() : ": child " + member);
}

std::vector<DeclaredSound> declared_sounds(const Movie& movie, const ClassRegistry& classes) {
  std::vector<DeclaredSound> out;
  const std::string folder = movie.folder();
  const auto add = [&](const Symbol& symbol, std::string member, const std::string& name, std::string_view relative) {
    if (auto file = ContentPackage::resolve(folder, relative))
      out.push_back({std::move(*file), symbol.name, std::move(member), name});
  };
  for (const auto& [symbol_name, symbol] : movie.symbols) {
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
      for (int k : present_members(symbol, *contract, *family))
        add(symbol, family->name + std::to_string(k), sound.name, sound.path_of(k));
    }
    for (const SettingNeed& need : contract->settings) {
      if (!need.names_sound) continue;
      const auto it = symbol.settings.find(need.name);
      if (it == symbol.settings.end() || !it->second.is_string() || it->second.as_string().empty()) continue;
      add(symbol, {}, "setting " + need.name, it->second.as_string());
    }
  }
  return out;
}

}  // namespace media
