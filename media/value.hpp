#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace media {

// A setting carried by a clip in its movie: a number, a text, a truth value or a list of them.
// Accessors never throw; a value of the wrong kind yields the fallback.
class Value {
 public:
  using List = std::vector<Value>;

  Value() = default;
  Value(bool b) : data_(b) {}
  Value(double d) : data_(d) {}
  Value(int i) : data_(static_cast<double>(i)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(List l) : data_(std::move(l)) {}

  bool is_null() const { return std::holds_alternative<std::monostate>(data_); }
  bool is_bool() const { return std::holds_alternative<bool>(data_); }
  bool is_number() const { return std::holds_alternative<double>(data_); }
  bool is_string() const { return std::holds_alternative<std::string>(data_); }
  bool is_list() const { return std::holds_alternative<List>(data_); }

  bool as_bool(bool fallback = false) const { return is_bool() ? std::get<bool>(data_) : fallback; }
  double as_number(double fallback = 0) const { return is_number() ? std::get<double>(data_) : fallback; }
  // The number without its fraction; the fallback as well for a number no int holds (1e12,
  // infinity, NaN), which the cast could not convert.
  int as_int(int fallback = 0) const;
  const std::string& as_string() const;
  const List& as_list() const;
  // A list of texts; numbers in the list are written in decimal ("1" for 1).
  std::vector<std::string> as_strings() const;

 private:
  std::variant<std::monostate, bool, double, std::string, List> data_;
};

using Settings = std::map<std::string, Value, std::less<>>;

}  // namespace media
