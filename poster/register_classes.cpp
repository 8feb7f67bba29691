/*
 * Registers TalkingPoster by type; the registry stays owned by the caller.
 */
#include "poster/register_classes.hpp"

#include "poster/talking_poster.hpp"

namespace course {

void register_poster_classes(media::ClassRegistry& registry) { registry.add<TalkingPoster>(); }

}  // namespace course
