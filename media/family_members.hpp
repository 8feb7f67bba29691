#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "media/behaviour_contract.hpp"
#include "media/symbol.hpp"

// A numbered family's members as a symbol's settings and children give them, before any clip is
// built: what the content checker looks for and what a movie's declared sounds are found by.
namespace media {

// How many members a counted family has in `symbol`, as its class reads the count: a fixed
// count, or the setting's whole number (its declared default when absent, the nearest end of
// its range when declared so). Nothing for a count the setting gives wrongly (no whole number,
// out of its declared range or of int): the setting's own check tells that, and no member is
// looked for by it.
std::optional<int> member_count(const Symbol& symbol, const BehaviourContract& contract, const MemberCount& count);

// The numbers, rising, of the family's members that `holds` finds among the names `symbol`
// places: an open family from its first member up to its first gap, a counted one within its
// count. None for a grid. The work is bounded by the symbol's placements, whatever the count.
std::vector<int> present_members(const Symbol& symbol, const BehaviourContract& contract, const ChildNeed& family,
                                 const std::function<bool(const std::string& name)>& holds);

}  // namespace media
