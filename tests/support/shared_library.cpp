/*
 * Loads a library with dlopen, calls one exported text function and unloads it, answering the
 * loader's message on failure.
 */
#include "support/shared_library.hpp"

#include <dlfcn.h>

namespace kestrovane::testing {

namespace {
// dlerror can answer null, which gets a fixed text here.
std::string loader_error() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown dynamic loader error";
}
}  // namespace

Result<std::string> call_text_function(const std::filesystem::path& library, const char* function) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return fail(loader_error());
    auto exported = reinterpret_cast<const char* (*)()>(dlsym(handle, function));
    if (exported == nullptr) {
        std::string error = loader_error();
        dlclose(handle);
        return fail(error);
    }
    // Copied into a std::string before dlclose, since the returned pointer may point into the
    // library being unloaded.
    std::string text = exported();
    dlclose(handle);
    return text;
}

}  // namespace kestrovane::testing
