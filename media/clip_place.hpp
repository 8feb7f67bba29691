#pragma once

#include <string>

namespace media {

class Clip;

// Where a clip is, for the diagnostic log: its movie's file and its path from the stage down,
// "unitTab1.movie: root/loader1/root/mainTab_mc". Every log line that names a clip names it
// this one way, so an author can search the log for a file or a path alike.
std::string clip_place(const Clip& clip);

}  // namespace media
