#include "poster/register_classes.hpp"

#include "poster/Symbol1copy_1.hpp"

namespace course {

void register_poster_classes(media::ClassRegistry& registry) {
  registry.add<Symbol1copy_1>("Symbol1copy_1");
}

}  // namespace course
