/*
 * Gives the shell tests a throwaway copy of the fixture package to break, and shared steps for
 * driving the menu and reading back its screens. The menu has to be on the stage before a helper
 * that goes through menu_clip runs; without it they throw, so a test stops there. An empty slot is
 * an ordinary state, which tab_in and movie_in answer with null or an empty string.
 */
#include "shell_test_support.hpp"

#include <fstream>
#include <random>

#include "media/loader_slot.hpp"
#include "media/movie.hpp"

namespace course::testing {

ScratchPackage::ScratchPackage(std::string_view test_name) {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() /
          ("shell-" + std::string(test_name) + "-" + std::to_string(rd()));
  std::filesystem::copy(shell_fixtures(), root_, std::filesystem::copy_options::recursive);
}

ScratchPackage::~ScratchPackage() {
  std::error_code ec;
  // The error_code overload keeps a failed clean-up from throwing out of the destructor, which
  // would end the whole test run.
  std::filesystem::remove_all(root_, ec);
}

void ScratchPackage::write(std::string_view relative, std::string_view contents) const {
  std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << contents;
}

void ScratchPackage::remove(std::string_view relative) const { std::filesystem::remove(root_ / relative); }

UnitMenu& ShellDriver::open_menu() {
  if (!open("menu1")) throw std::runtime_error("menu1 did not open");
  UnitMenu& m = menu();
  m.set_up_page(1);
  return m;
}

media::Clip& ShellDriver::menu_clip() {
  media::Clip* c = find("mainMenu_mc");
  if (!c) throw std::runtime_error("no mainMenu_mc on the stage");
  return *c;
}

UnitMenu& ShellDriver::menu() {
  UnitMenu* m = menu_clip().behaviour_as<UnitMenu>();
  if (!m) throw std::runtime_error("mainMenu_mc has no U1menu");
  return *m;
}

bool ShellDriver::open_from_menu(std::string_view button) {
  if (!click(std::string("mainMenu_mc/") + std::string(button))) return false;
  settle();
  return true;
}

TabScreen* ShellDriver::tab_in(std::string_view slot) {
  media::Clip* s = menu_clip().child(slot);
  if (!s || s->num_children() == 0) return nullptr;
  // The slot's first child is the loaded movie's root; mainTab_mc sits one level below it.
  media::Clip* tab = s->children().front()->child("mainTab_mc");
  return tab ? tab->behaviour_as<TabScreen>() : nullptr;
}

std::string ShellDriver::movie_in(const media::Clip* slot) {
  // The cast gives null both for a null slot and for a clip that is no loader slot.
  auto* s = dynamic_cast<const media::LoaderSlot*>(slot);
  if (!s || !s->content() || !s->content()->movie()) return "";
  return s->content()->movie()->path;
}

int ShellDriver::count_named(const media::Clip& parent, std::string_view name) {
  int n = 0;
  for (const auto& c : parent.children()) n += c->name() == name ? 1 : 0;
  return n;
}

}  // namespace course::testing
