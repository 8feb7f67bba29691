#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/behaviour_contract.hpp"

namespace media {

class Behaviour;

// Maps the class names that movies give their symbols to factories of behaviours, each with
// what it needs from its clip. The app registers every class explicitly at start.
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;

  // A class that declares its needs: registered under the name its contract gives.
  template <class T>
  void add() {
    add(T::contract(), [] { return std::make_unique<T>(); });
  }
  void add(const BehaviourContract& contract, Factory factory);
  // A class without a declaration (the runtime's own test behaviours).
  template <class T>
  void add(std::string name) {
    add(std::move(name), [] { return std::make_unique<T>(); });
  }
  void add(std::string name, Factory factory);

  bool has(std::string_view name) const;
  // A new behaviour, or null for an unknown name.
  std::unique_ptr<Behaviour> create(std::string_view name) const;
  // The declaration of a class, or null when it is unknown or declares nothing.
  const BehaviourContract* contract(std::string_view name) const;
  // Every declaration, in the order the classes were registered.
  std::vector<const BehaviourContract*> contracts() const;
  // The names of the classes whose declarations give them to `family` (`exercise`), in the
  // order they were registered: what a tool or a test that handles each kind walks.
  std::vector<std::string> family(std::string_view family) const;

 private:
  struct Entry {
    Factory factory;
    const BehaviourContract* contract = nullptr;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> order_;
};

}  // namespace media
