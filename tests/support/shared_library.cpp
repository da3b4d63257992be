#include "support/shared_library.hpp"

#include <dlfcn.h>

namespace kestrovane::testing {

Result<std::string> call_text_function(const std::filesystem::path& library, const char* function) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return fail(dlerror());
    auto exported = reinterpret_cast<const char* (*)()>(dlsym(handle, function));
    if (exported == nullptr) {
        std::string error = dlerror();
        dlclose(handle);
        return fail(error);
    }
    std::string text = exported();
    dlclose(handle);
    return text;
}

}  // namespace kestrovane::testing
