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

// The table of a library's functions (see MixerLibrary), filled by `FindAll` on the first call
// from any thread (a second caller waits for it) and kept for the program's life: the table, or
// null when the library can't be opened or lacks a function, with the reason in `why` if given.
// `soname` names the library, `what` it in that reason.
template <class Table, bool (*FindAll)(SharedLibrary&, Table&)>
const Table* opened_table(const char* soname, const char* what, std::string* why) {
  struct Opened {
    Table functions;
    bool ok = false;
    std::string why;
  };
  static const Opened opened = [&] {
    Opened o;
    SharedLibrary library(soname);
    o.ok = library.ok() && FindAll(library, o.functions);
    if (!o.ok) o.why = std::string(what) + " can't be loaded: " + library.why();
    return o;
  }();
  if (!opened.ok && why) *why = opened.why;
  return opened.ok ? &opened.functions : nullptr;
}

}  // namespace media::sdl
