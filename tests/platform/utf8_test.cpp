#include "platform/utf8.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::platform;

// The narrow form of a Windows name: every name, surrogates unpaired or not,
// comes back unchanged, and is valid UTF-8 exactly when the name is valid UTF-16.
TEST(Wtf8, EveryNameComesBackAndIsUtf8OnlyWhenItIsUnicode) {
    struct Case {
        std::wstring name;
        std::string narrow;
        bool unicode;
    };
    for (const Case& c : {
             Case{L"mod.jar", "mod.jar", true},
             Case{L"caf\u00e9 \u738b.jar", "caf\xC3\xA9 \xE7\x8E\x8B.jar", true},
             Case{L"\U0001F600.jar", "\xF0\x9F\x98\x80.jar", true},
             Case{std::wstring(L"caf") + wchar_t(0xD800) + L".jar", "caf\xED\xA0\x80.jar", false},
             Case{std::wstring(L"caf") + wchar_t(0xDFFF) + L".jar", "caf\xED\xBF\xBF.jar", false},
             Case{std::wstring(1, wchar_t(0xDC00)) + wchar_t(0xD800), "\xED\xB0\x80\xED\xA0\x80", false},
         }) {
        EXPECT_EQ(to_wtf8(c.name), c.narrow);
        EXPECT_EQ(from_wtf8(c.narrow), c.name);
        EXPECT_EQ(is_valid_utf8(c.narrow), c.unicode);
        EXPECT_EQ(is_valid_utf16(c.name), c.unicode);
    }
    // Two names that differ only in their unpaired surrogate stay two names.
    EXPECT_NE(to_wtf8(std::wstring(1, wchar_t(0xD800))), to_wtf8(std::wstring(1, wchar_t(0xD801))));
    EXPECT_EQ(to_valid_utf8(std::wstring(1, wchar_t(0xD800))), to_valid_utf8(std::wstring(1, wchar_t(0xD801))));
}

TEST(Wtf8, BytesThatBeginNoSequenceBecomeReplacementCharacters) {
    EXPECT_EQ(from_wtf8("a\xFF" "b"), std::wstring(L"a\uFFFDb"));
    EXPECT_EQ(from_wtf8("\xC3"), std::wstring(L"\uFFFD"));
    EXPECT_EQ(from_wtf8("\xC0\x80"), std::wstring(L"\uFFFD\uFFFD")) << "no overlong forms";
}

}  // namespace
