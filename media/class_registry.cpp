/*
 * Keeps each class's factory and declaration in a map sorted by name, with a separate list of
 * declared names that gives listings their registration order.
 */
#include "media/class_registry.hpp"

#include "media/behaviour.hpp"

namespace media {

void ClassRegistry::add(const BehaviourContract& contract, Factory factory) {
  // Adding a name again replaces its entry but keeps its first place in the order.
  if (!entries_.count(contract.class_name)) order_.push_back(contract.class_name);
  // Only the contract's address is kept, so the contract must outlive the registry.
  entries_[contract.class_name] = Entry{std::move(factory), &contract};
}

void ClassRegistry::add(std::string name, Factory factory) { entries_[std::move(name)] = Entry{std::move(factory), nullptr}; }

bool ClassRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

std::unique_ptr<Behaviour> ClassRegistry::create(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end() || !it->second.factory) return nullptr;
  std::unique_ptr<Behaviour> made = it->second.factory();
  // Set after the factory returns, so a behaviour's constructor still sees a null declaration.
  if (made) made->contract_ = it->second.contract;
  return made;
}

const BehaviourContract* ClassRegistry::contract(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.contract;
}

// A name re-added without a declaration stays in `order_` but is skipped here.
std::vector<const BehaviourContract*> ClassRegistry::contracts() const {
  std::vector<const BehaviourContract*> out;
  for (const auto& name : order_)
    if (const BehaviourContract* c = contract(name)) out.push_back(c);
  return out;
}

std::vector<std::string> ClassRegistry::family(std::string_view family) const {
  std::vector<std::string> out;
  for (const BehaviourContract* c : contracts())
    if (c->family == family) out.push_back(c->class_name);
  return out;
}

}  // namespace media
