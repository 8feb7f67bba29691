/*
 * Stands in for the desktop in tests: each request is only counted or appended to a list in call
 * order, and nothing is opened, sent or closed.
 */
#pragma once

#include <string>
#include <vector>

#include "media/platform.hpp"

namespace media::testing {

class RecordingPlatform : public Platform {
 public:
  void full_screen() override { ++full_screen_calls; }
  void open_address(const std::string& url) override { addresses.push_back(url); }
  void new_mail(const std::string& address) override { mails.push_back(address); }
  void quit() override { ++quit_calls; }

  int full_screen_calls = 0;
  int quit_calls = 0;
  std::vector<std::string> addresses;
  std::vector<std::string> mails;
};

}  // namespace media::testing
