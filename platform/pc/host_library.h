// Host libraries a program loads the first time it needs one (a sound, a
// font, a screen dump, a password), so a run that never does never maps
// them. The program keeps the functions it finds in a struct of its own.
#pragma once

#include <dlfcn.h>

namespace pc::hostlib {

// The library file opened with every symbol bound now, kept to itself;
// nullptr when it cannot be (dlerror() says why).
inline void* Open(const char* file) {
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

// Points `f` at the library's function `name`; false when it has none.
template <typename F>
bool Find(void* library, F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

}  // namespace pc::hostlib
