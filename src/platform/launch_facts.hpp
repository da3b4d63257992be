// What the game launch needs to know about the operating system it runs on.
// The launch logic takes these as a parameter, so either system's behaviour
// can be exercised anywhere; the platform layer supplies the host's own.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kestrovane::platform {

struct LaunchFacts {
    // The `os` name in a library rule that names this system.
    std::string_view os_name;
    // A jar is a native-library jar when its path text holds every one of
    // `native_jar_markers` and none of `foreign_native_markers`.
    std::span<const std::string_view> native_jar_markers;
    std::span<const std::string_view> foreign_native_markers;
    // Between the entries of -cp and -Djava.library.path.
    std::string_view path_list_separator;
    // Where Java is looked for when `which` finds none, in order. A "*" in one
    // folder name stands for any text; matches are tried newest version first.
    std::span<const std::string_view> java_fallbacks;
};

namespace detail {
inline constexpr std::array<std::string_view, 3> windows_native_markers = {"natives", "windows", "x64"};
inline constexpr std::array<std::string_view, 4> windows_java_fallbacks = {
    "C:/Program Files/Java/jre*/bin/java.exe",
    "C:/Program Files/Java/jdk*/bin/java.exe",
    "C:/Program Files (x86)/Java/jre*/bin/java.exe",
    "C:/Program Files (x86)/Java/jdk*/bin/java.exe",
};
// The game ships its x86-64 Linux natives as "natives-linux"; other
// architectures carry their name after it.
inline constexpr std::array<std::string_view, 2> linux_native_markers = {"natives", "linux"};
inline constexpr std::array<std::string_view, 3> linux_foreign_native_markers = {"arm64", "arm32", "aarch64"};
inline constexpr std::array<std::string_view, 3> linux_java_fallbacks = {
    "/usr/bin/java",
    "/usr/lib/jvm/default-java/bin/java",
    "/usr/lib/jvm/*/bin/java",
};
}  // namespace detail

inline constexpr LaunchFacts windows_launch_facts{"windows", detail::windows_native_markers, {}, ";",
                                                  detail::windows_java_fallbacks};
inline constexpr LaunchFacts linux_launch_facts{"linux", detail::linux_native_markers,
                                                detail::linux_foreign_native_markers, ":",
                                                detail::linux_java_fallbacks};

// The facts of the system this program was built for.
inline constexpr const LaunchFacts& host_launch_facts() {
#ifdef _WIN32
    return windows_launch_facts;
#else
    return linux_launch_facts;
#endif
}

}  // namespace kestrovane::platform
