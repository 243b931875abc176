#pragma once
// A system library opened on first use instead of linked into the binary. The
// heavy stacks (FFmpeg with its codecs, libcurl with its TLS and auth
// libraries) then cost nothing, neither at start nor in memory, in a run that
// never plays a video or fetches anything.
#include <string>
#include <vector>

namespace engine {

class SharedLibrary {
public:
    // Opens the first of `sonames` that loads ("libcurl.so.4"); false, with
    // dlopen's reason in `error`, when none does.
    bool Open(const std::vector<std::string>& sonames, std::string* error);
    bool isOpen() const { return handle_ != nullptr; }

    // Sets `fn` to the library's function `name`; false (with `error`) when it has none.
    template <typename Fn>
    bool Bind(Fn*& fn, const char* name, std::string* error) const {
        fn = reinterpret_cast<Fn*>(Find(name, error));
        return fn != nullptr;
    }

private:
    void* Find(const char* name, std::string* error) const;
    void* handle_ = nullptr;  // never closed: code of it may still run on other threads at exit
    std::string name_;
};

}  // namespace engine
