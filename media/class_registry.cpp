#include "media/class_registry.hpp"

#include "media/behaviour.hpp"

namespace media {

void ClassRegistry::add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

bool ClassRegistry::has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::unique_ptr<Behaviour> ClassRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  if (it == factories_.end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace media
