#pragma once

#include <string>

namespace media::sdl {

// A system library opened while the program runs instead of by the loader before main. Each
// library the program links is mapped and relocated before its first line runs; SDL_mixer and
// librsvg bring in some forty more (their codecs, pango, gio, ICU), half the time from exec to
// main, and the first frame needs neither. Opened on a helper thread while the window opens,
// they cost the start nothing. Opened once and kept for the program's life (a library with
// threads or atexit handlers of its own must never be closed under them).
class SharedLibrary {
 public:
  // Opens the library by its file name as the dynamic loader finds it ("libfoo.so.1"), resolving
  // all of its symbols now. Not ok() when it can't, with the loader's reason in why().
  explicit SharedLibrary(const char* soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool ok() const { return handle_ != nullptr; }
  const std::string& why() const { return why_; }

  // Sets `to` to the function called `name` in the library or the libraries it uses; false,
  // with the reason added to why(), when there is none.
  template <class Function>
  bool find(const char* name, Function*& to) {
    to = reinterpret_cast<Function*>(address_of(name));
    return to != nullptr;
  }

 private:
  void* address_of(const char* name);

  void* handle_ = nullptr;
  std::string why_;
};

// A table of a library's functions, filled once for the program's life (see MixerLibrary):
// the table, or why it could not be filled.
template <class Table>
struct LoadedTable {
  Table functions;
  bool ok = false;
  std::string why;

  const Table* get(std::string* reason) const {
    if (!ok && reason) *reason = why;
    return ok ? &functions : nullptr;
  }
};

}  // namespace media::sdl
