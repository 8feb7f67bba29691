#include "media/sdl/shared_library.hpp"

#include <dlfcn.h>

namespace media::sdl {

SharedLibrary::SharedLibrary(const char* soname) {
  // RTLD_NOW: every relocation is made here, on the thread that opens it, not by the first call
  // of each function on the main thread later.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* error = dlerror();
    why_ = error ? error : std::string(soname) + " can't be opened";
  }
}

void* SharedLibrary::address_of(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) {
    if (!why_.empty()) why_ += "; ";
    why_ += std::string("it has no ") + name;
  }
  return address;
}

}  // namespace media::sdl
