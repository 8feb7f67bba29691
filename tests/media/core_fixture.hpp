#pragma once

#include <string>
#include <vector>

#include "media/behaviour.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"

namespace core_test {

// Records every frame entry as "name:frame", in the order they run.
inline std::vector<std::string>& entries() {
  static std::vector<std::string> list;
  return list;
}

class Recorder : public media::Behaviour {
 public:
  void enter_frame(int frame) override {
    entries().push_back((clip().name().empty() ? std::string("?") : clip().name()) + ":" + std::to_string(frame));
  }
};

inline void register_recorder(media::ClassRegistry& r) { r.add<Recorder>("Recorder"); }

// A driver on the runtime's own fixture package.
struct CoreDriver : media::testing::Driver {
  CoreDriver() : Driver(std::string(COURSE_FIXTURES) + "/core", register_recorder) { entries().clear(); }
};

}  // namespace core_test
