#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace media {

class Behaviour;

// Maps the class names that movies give their symbols to factories of behaviours. The app
// registers every class explicitly at start.
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;

  void add(std::string name, Factory factory);
  template <class T>
  void add(std::string name) {
    add(std::move(name), [] { return std::make_unique<T>(); });
  }
  bool has(std::string_view name) const;
  // A new behaviour, or null for an unknown name.
  std::unique_ptr<Behaviour> create(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace media
