/*
 * Passes the course's outward actions on to the page, where a web or mail address that fails its
 * check is logged and goes no further.
 */
#include "web/web_platform.hpp"

#include "media/log.hpp"
#include "media/sound.hpp"
#include "web/host_calls.hpp"
#include "web/web_rules.hpp"

namespace media::web {

void WebPlatform::full_screen() { host_full_screen(); }

void WebPlatform::open_address(const std::string& url) {
  if (!is_web_address(url)) {
    log_.line("browser: refused to open \"" + url + "\": not an http or https address");
    return;
  }
  host_open_address(url.c_str());
}

void WebPlatform::new_mail(const std::string& address) {
  const auto link = mail_link(address);
  if (!link) {
    log_.line("mail: refused to write to \"" + address + "\": not a plain e-mail address");
    return;
  }
  host_open_mail(link->c_str());
}

void WebPlatform::quit() {
  // A second quit changes nothing.
  if (quit_) return;
  // Set before the calls below, so quit_requested() is already true while they run.
  quit_ = true;
  host_leave_full_screen();
  sound_.stop_all();
  log_.line("the course has ended; the page shows its closing screen");
}

}  // namespace media::web
