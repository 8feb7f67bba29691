#include "shell/register_classes.hpp"

#include "shell/LauncherRoot.hpp"
#include "shell/Main.hpp"
#include "shell/MainIntro.hpp"
#include "shell/Story.hpp"
#include "shell/U1menu.hpp"
#include "shell/WorkbookRoot.hpp"
#include "shell/mainScene_1.hpp"
#include "shell/mainUnitTab_1.hpp"

namespace course {

void register_shell_classes(media::ClassRegistry& registry) {
  registry.add<LauncherRoot>("LauncherRoot");
  registry.add<mainScene_1>("mainScene_1");
  registry.add<MainIntro>("MainIntro");
  registry.add<U1menu>("U1menu");
  registry.add<mainUnitTab_1>("mainUnitTab_1");
  registry.add<Story>("Story");
  registry.add<Main>("Main");
  registry.add<WorkbookRoot>("WorkbookRoot");
}

}  // namespace course
