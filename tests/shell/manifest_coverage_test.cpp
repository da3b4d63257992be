// The manifests against the code beside them: an operation the shell
// implements but its manifest does not declare could never be granted.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup.hpp"
#include "shell/shell.hpp"

namespace {

using namespace kestrovane;
using namespace kestrovane::shell;

TEST(Manifest, DeclaresEveryOperationTheShellImplements) {
    // The context is built from the same front-end files and shell scripts the program starts
    // with, so the manifests checked are the ones it ships.
    auto context = build_context(frontend_file_set(), shell_scripts());
    ASSERT_TRUE(context) << context.error();
    Builder builder;
    builder.facility(opener_facility()).facility(dialog_facility()).facility(fs_facility());
    for (const Facility& facility : builder.facilities()) {
        // The first manifest whose facility equals the facility's name is the one checked. A
        // facility without one stops the test before the end iterator is dereferenced below.
        auto manifest = std::find_if(context->manifests.begin(), context->manifests.end(),
                                     [&](const Manifest& m) { return m.facility == facility.name; });
        ASSERT_NE(manifest, context->manifests.end()) << "no manifest for " << facility.name;
        for (const Operation& operation : facility.operations) {
            // EXPECT rather than ASSERT lets one run report every undeclared operation, not just
            // the first.
            EXPECT_NE(std::find(manifest->operations.begin(), manifest->operations.end(), operation.name),
                      manifest->operations.end())
                << facility.name << "." << operation.name << " is implemented but not declared";
        }
    }
}

}  // namespace
