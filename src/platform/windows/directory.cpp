// Built only on Windows.
#ifdef _WIN32
#include "platform/directory.hpp"

#include <windows.h>

#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"
#include "platform/windows/extended_path.hpp"
#include "platform/windows/text.hpp"

namespace kestrovane::platform {

namespace {

HANDLE find_first(const std::filesystem::path& folder, WIN32_FIND_DATAW& found) {
    std::wstring pattern = windows::extended_path(folder / L"*");
    return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

// Names are handed on as WTF-8, so one holding an unpaired surrogate is
// neither lost nor mistaken for another.
bool visit_entry(const WIN32_FIND_DATAW& found, const std::function<bool(const std::string&)>& visit) {
    std::wstring_view name(found.cFileName);
    return name == L"." || name == L".." || visit(to_wtf8(name));
}

}  // namespace

Result<void> for_each_entry(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& visit) {
    if (holds_nul(folder)) return fail(std::string(nul_in_path));
    WIN32_FIND_DATAW found;
    HANDLE search = find_first(folder, found);
    if (search == INVALID_HANDLE_VALUE) return fail(windows::last_error_text());
    Result<void> outcome;
    for (;;) {
        if (!visit_entry(found, visit)) break;
        if (!FindNextFileW(search, &found)) {
            if (GetLastError() != ERROR_NO_MORE_FILES) outcome = fail(windows::last_error_text());
            break;
        }
    }
    FindClose(search);
    return outcome;
}

bool for_each_readable_entry(const std::filesystem::path& folder,
                             const std::function<bool(const std::string&)>& visit) {
    if (holds_nul(folder)) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = find_first(folder, found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool failed_last = false;
    for (bool have = true;;) {
        if (have && !visit_entry(found, visit)) break;
        if (FindNextFileW(search, &found)) {
            have = true;
            failed_last = false;
            continue;
        }
        // One unreadable entry is passed over; a second failure in a row ends the listing.
        if (GetLastError() == ERROR_NO_MORE_FILES || failed_last) break;
        have = false;
        failed_last = true;
    }
    FindClose(search);
    return true;
}

std::optional<std::string> other_name_reached(const std::filesystem::path& folder, std::string_view name) {
    // A wildcard would match other entries, and a NUL end the name early; no
    // stored name holds either.
    constexpr std::wstring_view never_stored(L"*?<>\"\0", 6);
    if (from_wtf8(name).find_first_of(never_stored) != std::wstring::npos) return std::nullopt;
    // A search for the bare name matches an entry by its long name or by its
    // short one, and answers the long name.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(entry_path(folder, name).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> other;
    do {
        std::string stored = to_wtf8(found.cFileName);
        if (compare_file_names(stored, name) == 0) {
            other.reset();
            break;
        }
        if (!other) other = std::move(stored);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return other;
}

std::string entry_prefix(const std::filesystem::path& folder) {
    std::wstring prefix = windows::extended_path(folder);
    if (!prefix.empty() && !prefix.ends_with(L'\\')) prefix += L'\\';
    return to_wtf8(prefix);
}

std::filesystem::path path_from_narrow(std::string_view text) { return std::filesystem::path(from_wtf8(text)); }

}  // namespace kestrovane::platform
#endif
