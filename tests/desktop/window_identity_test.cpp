#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "desktop_program.hpp"
#include "xvfb_server.hpp"

// What ties the window to its menu entry on a desktop: the window's class (X11's WM_CLASS; the
// Wayland app_id is checked under weston) is the application id, which the entry names as its
// StartupWMClass (the icon's sizes: installed_icons_test).
namespace {

using app_test::ChildProcess;
using app_test::on_path;
using app_test::read_file;
using desktop_test::ScratchFolder;

TEST(WindowIdentity, TheWindowsClassIsTheApplicationId) {
  for (const char* tool : {"Xvfb", "xdotool", "xprop"})
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
  ScratchFolder dir("window-identity");
  app_test::XvfbServer x(640, 360);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const std::string log = dir.file("course.log");
  ChildProcess program({COURSE_PROGRAM, "--content", std::string(COURSE_FIXTURES) + "/sdl/program", "--log=" + log},
                       {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "SDL_VIDEO_X11_WMCLASS"},
                       dir.file("output.txt"));
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(desktop_test::file_says(log, "first frame presented", program, 30)) << read_file(log);
  // The program's window, found by its title; and none left with the file's name as class.
  const std::string classes = dir.file("classes.txt");
  const std::string command = "DISPLAY=" + x.display() +
                              " sh -c 'for w in $(xdotool search --name \"^English course$\"); do xprop -id $w WM_CLASS;"
                              " done; xdotool search --class english-course' >" + classes + " 2>&1";
  std::system(command.c_str());
  const std::string said = read_file(classes);
  EXPECT_NE(said.find("WM_CLASS(STRING) = \"" COURSE_APP_ID "\", \"" COURSE_APP_ID "\""), std::string::npos) << said;
  EXPECT_EQ(said.find("english-course"), std::string::npos) << "no window keeps the file's name as class: " << said;
  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(20), 0);
}

TEST(WindowIdentity, TheMenuEntryNamesTheWindowsClass) {
  const std::string entry = read_file(COURSE_DESKTOP_ENTRY);
  ASSERT_FALSE(entry.empty()) << COURSE_DESKTOP_ENTRY;
  EXPECT_NE(entry.find("\nStartupWMClass=" COURSE_APP_ID "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" COURSE_APP_ID "\n"), std::string::npos) << entry;
}

}  // namespace
