/*
 * Indexes the old list by owner and part, then walks the new list from the bottom, ticking off
 * matches and comparing each with its old self. Old items left unticked at the end are damaged as
 * gone.
 */
#include "media/compose/frame_damage.hpp"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace media {

void add_frame_damage(const std::vector<CompositeItem>& before, const std::vector<CompositeItem>& now,
                      DamageRegion& damage) {
  struct Part {
    const void* owner;
    int part;
    bool operator==(const Part&) const = default;
  };
  struct PartHash {
    std::size_t operator()(const Part& p) const {
      // The multiplication spreads small part numbers over the high bits, so the parts of one
      // owner hash apart.
      return std::hash<const void*>()(p.owner) ^ static_cast<std::size_t>(static_cast<std::uint64_t>(p.part) * 0x9e3779b97f4a7c15ull);
    }
  };
  std::unordered_map<Part, std::size_t, PartHash> index;
  index.reserve(before.size());
  for (std::size_t i = 0; i < before.size(); ++i) index[{before[i].owner, before[i].part}] = i;
  std::vector<bool> matched(before.size(), false);
  std::size_t last = 0;
  bool any = false;
  for (const auto& item : now) {
    auto it = index.find({item.owner, item.part});
    if (it == index.end()) {
      damage.add(item.footprint);
      continue;
    }
    const CompositeItem& old = before[it->second];
    matched[it->second] = true;
    // One that now lies above something it lay below changes what shows where they overlap.
    const bool reordered = any && it->second < last;
    // `last` is the highest old position met so far. Old A, B, C shown now as C, A, B: C sets it
    // to 2, then A (0) and B (1) count as reordered.
    if (!any || it->second > last) last = it->second;
    any = true;
    if (reordered || !item.looks_like(old)) {
      damage.add(old.footprint);
      damage.add(item.footprint);
    }
  }
  for (std::size_t i = 0; i < before.size(); ++i)
    if (!matched[i]) damage.add(before[i].footprint);
}

}  // namespace media
