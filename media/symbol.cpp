/*
 * Label lookup for symbols: 0 means unknown, since frames count from 1.
 */
#include "media/symbol.hpp"

namespace media {

int Symbol::frame_of(std::string_view label) const {
  auto it = labels.find(label);
  return it == labels.end() ? 0 : it->second;
}

}  // namespace media
