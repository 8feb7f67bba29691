/*
 * Cuts text into views of the caller's bytes, which must outlive the pieces.
 */
#include "fuzz/byte_reader.hpp"

namespace fuzz {

std::vector<std::string_view> ByteReader::split(std::string_view text, std::string_view marker) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) {
      // The rest, even when empty: "a|" split at "|" gives "a" and "".
      pieces.push_back(text);
      return pieces;
    }
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + marker.size());
  }
}

}  // namespace fuzz
