/*
 * Decides by text alone whether a string may be opened as a web address or used as a mail
 * recipient. Both checks first refuse control characters and spaces anywhere in the string, then
 * split it into parts and hold the host or domain to letters, digits, "-" and ".". Nothing is
 * looked up or rewritten: the answer is only yes or no.
 */
#include "media/platform.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace media {

namespace {

bool is_control_or_space(unsigned char c) { return c <= 0x20 || c == 0x7f; }

// Only `s` is lowered, so `prefix` has to be given in lower case or it can't match.
bool starts_with_no_case(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool is_host_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

bool is_web_address(const std::string& url) {
  if (std::any_of(url.begin(), url.end(), [](char c) { return is_control_or_space(static_cast<unsigned char>(c)); }))
    return false;
  std::string_view rest(url);
  if (starts_with_no_case(rest, "https://"))
    rest.remove_prefix(8);
  else if (starts_with_no_case(rest, "http://"))
    rest.remove_prefix(7);
  else
    return false;
  // The host runs to the first "/", "?" or "#"; a plain name or number with an optional port.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "example.org:8080/a" gives the authority "example.org:8080", the host "example.org" and the
  // port "8080". With no colon, find gives npos and the host is the whole authority.
  std::string_view host = authority.substr(0, authority.find(':'));
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  if (!std::all_of(host.begin(), host.end(), is_host_char)) return false;
  // A host shorter than the authority means a colon was found, so "example.org:" is refused for
  // its empty port, and "user:pw@host" because "pw@host" isn't all digits.
  if (host.size() < authority.size()) {
    std::string_view port = authority.substr(host.size() + 1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  }
  return true;
}

bool is_plain_mail_address(const std::string& address) {
  // Anything that could add headers, a second recipient or a command-line option to the mail
  // program's address is refused: the address must be a bare local@domain.
  constexpr std::string_view kForbidden = "?&:/,;\"'<>\\%#`()[]";
  for (char c : address)
    if (is_control_or_space(static_cast<unsigned char>(c)) || kForbidden.find(c) != std::string_view::npos)
      return false;
  auto at = address.find('@');
  if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) return false;
  if (address.front() == '-') return false;
  std::string_view domain = std::string_view(address).substr(at + 1);
  // An empty domain has no dot, so the first test ends the chain before front() and back(), which
  // need at least one character.
  if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.' ||
      domain.find("..") != std::string_view::npos || domain.front() == '-')
    return false;
  return std::all_of(domain.begin(), domain.end(), is_host_char);
}

}  // namespace media
