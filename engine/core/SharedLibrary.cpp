/*
 * Loads a system library at run time and looks up its functions by name; Find gives null until an
 * Open has succeeded.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const std::vector<std::string>& sonames, std::string* error) {
    std::string reasons;
    for (const std::string& soname : sonames) {
        // RTLD_NOW makes a library with unresolved symbols fail here rather than at a later call;
        // RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
        handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            name_ = soname;
            return true;
        }
        const char* why = dlerror();
        reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : soname + ": cannot be opened");
    }
    if (error) *error = reasons;
    return false;
}

void* SharedLibrary::Find(const char* name, std::string* error) const {
    if (!handle_) {
        if (error) *error = std::string("no library open for ") + name;
        return nullptr;
    }
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p && error) *error = name_ + " has no " + name;
    return p;
}

}  // namespace engine
