#include "media/family_members.hpp"

#include <charconv>
#include <set>
#include <string>

#include "media/whole_number_setting.hpp"

namespace media {

std::optional<int> member_count(const Symbol& symbol, const BehaviourContract& contract, const MemberCount& count) {
  if (count.setting.empty()) return count.fixed;
  static const Value absent;
  const SettingNeed* need = contract.setting(count.setting);
  const auto it = symbol.settings.find(count.setting);
  const WholeNumberRead read = read_whole_number(it == symbol.settings.end() ? absent : it->second, need);
  const bool taken = read.fault == WholeNumberFault::None || read.fault == WholeNumberFault::Missing ||
                     (read.fault == WholeNumberFault::OutOfRange && need && need->clamp && need->low < need->high);
  if (!taken || read.value < 0) return std::nullopt;
  return read.value;
}

namespace {

// The member number `name` carries after `prefix`, written as the family writes it ("btn7",
// not "btn07").
std::optional<int> member_number(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char* from = name.data() + prefix.size();
  const char* to = name.data() + name.size();
  int k = 0;
  const auto [end, error] = std::from_chars(from, to, k);
  if (error != std::errc() || end != to || prefix + std::to_string(k) != name) return std::nullopt;
  return k;
}

}  // namespace

std::vector<int> present_members(const Symbol& symbol, const BehaviourContract& contract, const ChildNeed& family,
                                 const std::function<bool(const std::string& name)>& holds) {
  std::vector<int> present;
  if (family.grid) return present;
  if (family.count.open) {
    // Each member found is a placement of its own, so the run ends within the placements.
    for (int k = family.first; holds(family.name + std::to_string(k)); ++k) present.push_back(k);
    return present;
  }
  const std::optional<int> members = member_count(symbol, contract, family.count);
  if (!members) return present;
  // The members looked for are the numbered names the symbol places, not every number of the count.
  const long long end = static_cast<long long>(family.first) + *members;
  std::set<int> found;
  for (const Placement& p : symbol.placements) {
    const std::optional<int> k = member_number(p.name, family.name);
    if (k && *k >= family.first && *k < end && holds(p.name)) found.insert(*k);
  }
  return {found.begin(), found.end()};
}

}  // namespace media
