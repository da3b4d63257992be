// Built only on Windows.
#ifdef _WIN32
#include "platform/windows/extended_path.hpp"

#include <windows.h>

#include <string_view>
#include <vector>

namespace kestrovane::platform::windows {

namespace {

// The system's own normalisation; none when it refuses the path.
std::wstring full_path(const std::wstring& path) {
    std::wstring out(path.size() + MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
        if (length == 0) return {};
        if (length < out.size()) {
            out.resize(length);
            return out;
        }
        out.resize(length);  // the size needed, terminator included
    }
}

// How many leading components name what ".." never climbs above: the share
// of "UNC\server\share", else the drive or volume ("C:", "Volume{...}").
std::size_t root_components(const std::vector<std::wstring_view>& parts) {
    if (!parts.empty() && CompareStringOrdinal(parts[0].data(), static_cast<int>(parts[0].size()), L"UNC", 3, TRUE) ==
                              CSTR_EQUAL) {
        return 3;
    }
    return 1;
}

// What joining leaves in an extended path, tidied as the extended form needs
// it and nothing more (see the header).
std::wstring tidy_extended(const std::wstring& given) {
    const std::wstring_view prefix(given.data(), 4);
    std::wstring rest = given.substr(prefix.size());
    for (wchar_t& c : rest) {
        if (c == L'/') c = L'\\';
    }
    std::vector<std::wstring_view> parts;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = std::min(rest.find(L'\\', start), rest.size());
        if (end > start) parts.emplace_back(rest.data() + start, end - start);
        start = end + 1;
    }
    const std::size_t root = root_components(parts);
    std::vector<std::wstring_view> kept;
    for (std::wstring_view part : parts) {
        if (kept.size() >= root && part == L".") continue;
        if (kept.size() >= root && part == L"..") {
            if (kept.size() > root) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }

    std::wstring out(prefix);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += L'\\';
        out += kept[i];
    }
    // "\\?\C:" is the volume itself, "\\?\C:\" its root folder: a separator
    // that followed the last kept component, or the root, stays.
    const bool ended_in_separator = !rest.empty() && rest.back() == L'\\';
    const bool climbed_to_root = kept.size() <= root && parts.size() > kept.size();
    if (!kept.empty() && (ended_in_separator || climbed_to_root)) out += L'\\';
    return out;
}

}  // namespace

bool is_extended(std::wstring_view path) { return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\??\\"); }

std::wstring extended_path(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    if (given.empty()) return given;
    if (is_extended(given)) return tidy_extended(given);
    std::wstring full = full_path(given);
    if (full.empty()) return given;  // the system call reports what is wrong with it
    if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\")) return full;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace kestrovane::platform::windows
#endif
