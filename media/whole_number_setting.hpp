#pragma once

#include <string>

#include "media/behaviour_contract.hpp"
#include "media/value.hpp"

namespace media {

// What is wrong with a whole-number setting as authored.
enum class WholeNumberFault { None, Missing, NotANumber, NotWhole, OutOfRange };

struct WholeNumberRead {
  int value = 0;  // the authored number, else the declared default (the range's nearest end with `clamp`)
  WholeNumberFault fault = WholeNumberFault::None;
};

// A whole-number setting read by its declaration (`need` null: undeclared, any int, default 0).
// The checks are made on the number as authored, before it becomes an int: a fraction, NaN,
// infinity or a number beyond the declared range (or beyond int, with no range) is a fault.
WholeNumberRead read_whole_number(const Value& authored, const SettingNeed* need);

// " 1 to 9" for a declared range; empty for none.
std::string range_text(const SettingNeed& need);

}  // namespace media
