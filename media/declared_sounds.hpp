#pragma once

#include <string>
#include <vector>

namespace media {

struct Movie;
class ClassRegistry;

// A sound that a clip of a movie plays by a path of its own, as its class declares it: a
// sound of the clip (the poster's opening sound), one of a present member of a numbered family
// (the poster's word for `btn3`), or one a setting declared with `names_sound` names (a
// `SpokenClip`'s `sound`).
struct DeclaredSound {
  std::string file;     // package path, resolved against the movie's folder
  std::string symbol;   // the library symbol whose class plays it
  std::string member;   // the member it belongs to (`btn3`); empty for the clip's own
  std::string name;     // what the declaration calls it: "word", "opening sound", "setting sound"

  // Where it is played, as the content checker names a place: "symbol S" or "symbol S: child C".
  std::string place() const;
};

// Every sound the classes of a movie's symbols will play by paths of their own, for the members
// and settings the movie holds, in the library's order (a file several clips play is listed for
// each). A member is present when a placement of its name spans the frame on which its class
// addresses the family; an open family ends at its first gap, as the class counts it. A path
// that names no file of the package, and a setting that is not a text, are left out: the
// behaviour says so itself when it sets up or plays. What a source loads with the movie's
// other assets, so that a press plays at once.
std::vector<DeclaredSound> declared_sounds(const Movie& movie, const ClassRegistry& classes);

}  // namespace media
