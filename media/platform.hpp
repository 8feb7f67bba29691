#pragma once

#include <string>

namespace media {

// The application's outward actions.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual void full_screen() = 0;
  // Opens an http or https address in a new browser window; anything else is refused.
  virtual void open_address(const std::string& url) = 0;
  // Opens a new message to a plain e-mail address in the e-mail program.
  virtual void new_mail(const std::string& address) = 0;
  virtual void quit() = 0;
};

// The address checks every backend applies before anything leaves the program.
bool is_web_address(const std::string& url);
bool is_plain_mail_address(const std::string& address);

}  // namespace media
