// The four files of the preset mod ("Kestrovane Engine"), shipped in the
// resources folder beside the executable.
#pragma once

#include <array>
#include <string_view>

namespace kestrovane::preset {

inline constexpr std::string_view fabric_api_jar = "fabric-api.jar";
inline constexpr std::string_view engine_jar = "kestrovane-v1.jar";
inline constexpr std::string_view core_library = "kestrovane-nativ-core.so";
inline constexpr std::string_view second_library = "libnative-kestrovane.so";

// Install order: Fabric API first, since the engine depends on it.
inline constexpr std::array<std::string_view, 4> install_order = {fabric_api_jar, engine_jar, core_library,
                                                                 second_library};

inline constexpr std::string_view display_name = "Kestrovane Engine";

}  // namespace kestrovane::preset
