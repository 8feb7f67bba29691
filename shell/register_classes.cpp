/*
 * Adds the shell's eight behaviour classes to the registry that the caller passes in.
 */
#include "shell/register_classes.hpp"

#include "shell/intro_screen.hpp"
#include "shell/launcher.hpp"
#include "shell/preloader.hpp"
#include "shell/review_screen.hpp"
#include "shell/tab_screen.hpp"
#include "shell/unit_menu.hpp"
#include "shell/workbook.hpp"
#include "shell/workbook_pager.hpp"

namespace course {

void register_shell_classes(media::ClassRegistry& registry) {
  registry.add<Launcher>();
  registry.add<Preloader>();
  registry.add<IntroScreen>();
  registry.add<UnitMenu>();
  registry.add<TabScreen>();
  // Needs its own entry although it derives from TabScreen: its contract carries another class
  // name.
  registry.add<ReviewScreen>();
  registry.add<WorkbookPager>();
  registry.add<Workbook>();
}

}  // namespace course
