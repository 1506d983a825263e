#pragma once
// Libraries the program opens itself on first use (instead of linking them, so a start that never needs
// them does not map and relocate them): their functions are looked up by name into typed pointers.
#include <dlfcn.h>

namespace engine {

// Sets `out` to the function `name` of `lib`; false (and `out` null) when the library lacks it.
template <typename Fn>
bool BindFunction(void* lib, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    return out != nullptr;
}

}  // namespace engine
