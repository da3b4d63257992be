// The program's manifest as the system reads it from the built command
// harness, which carries the same manifest as the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.hpp"

namespace {

using namespace kestrovane;

TEST(ProgramManifest, DeclaresLongPathAwareness) {
    const std::wstring harness = platform::path_from_utf8(KESTROVANE_INVOKE).native();
    ACTCTXW manifest{};
    manifest.cbSize = sizeof manifest;
    manifest.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    manifest.lpSource = harness.c_str();
    manifest.lpResourceName = MAKEINTRESOURCEW(1);  // the manifest a program starts with
    HANDLE context = CreateActCtxW(&manifest);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest the system reads: error " << GetLastError();

    wchar_t value[16] = {};
    SIZE_T written = 0;
    BOOL found = QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                      L"longPathAware", value, std::size(value), &written);
    DWORD error = GetLastError();
    ReleaseActCtx(context);
    ASSERT_TRUE(found) << "error " << error;
    EXPECT_EQ(std::wstring(value), L"true");
}

}  // namespace
