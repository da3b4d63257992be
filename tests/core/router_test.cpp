#include "core/router.hpp"

#include <gtest/gtest.h>

#include <future>

#include "support/invoke.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::invoke;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;

TEST(Router, MatchesNamesExactly) {
    EXPECT_NE(find_command("list_installed_mods"), nullptr);
    for (const char* name : {"List_installed_mods", "list_installed_mods ", " list_installed_mods", "", "list"}) {
        EXPECT_EQ(find_command(name), nullptr) << '"' << name << '"';
    }
}

TEST(Router, RejectsUnknownNamesWithTheNameAsSent) {
    auto outcome = invoke("Toggle_Mod ");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Command Toggle_Mod  not found");
}

struct ArgumentCase {
    const char* command;
    const char* args;  // JSON
    bool bytes_payload;
    const char* rejection;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.command << ' ' << c.args; }

class ArgumentReading : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentReading, RejectsBeforeTheCommandRuns) {
    TempDir dir;
    ScopedEnv appdata("APPDATA", dir.path().c_str());
    kestrovane::testing::TestServices test;
    const auto& c = GetParam();
    auto outcome = invoke(test.services, c.command, json::parse(c.args).value(), c.bytes_payload);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), c.rejection);
    // Nothing of the command's work happened: no mods folder was created.
    EXPECT_FALSE(std::filesystem::exists(dir / ".minecraft"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentReading,
    ::testing::Values(
        ArgumentCase{"install_mod", R"({"modFilename":"a.jar"})", false,
                     "invalid args `sourcePath` for command `install_mod`: command install_mod missing required key "
                     "sourcePath"},
        // Arguments are read in order: the first missing key is reported.
        ArgumentCase{"install_mod", R"({})", false,
                     "invalid args `sourcePath` for command `install_mod`: command install_mod missing required key "
                     "sourcePath"},
        ArgumentCase{"install_mod", R"({"sourcePath":"/x","modFilename":7})", false,
                     "invalid args `modFilename` for command `install_mod`: invalid type: integer `7`, expected a "
                     "string"},
        ArgumentCase{"uninstall_mod", R"({"modFilename":null})", false,
                     "invalid args `modFilename` for command `uninstall_mod`: invalid type: null, expected a string"},
        ArgumentCase{"toggle_mod", R"({"modFilename":{"a":1}})", false,
                     "invalid args `modFilename` for command `toggle_mod`: invalid type: map, expected a string"},
        // An argument value that is not an object holds no keys.
        ArgumentCase{"toggle_mod", R"(["a.jar"])", false,
                     "invalid args `modFilename` for command `toggle_mod`: command toggle_mod missing required key "
                     "modFilename"},
        ArgumentCase{"install_mod", R"({})", true,
                     "invalid args `sourcePath` for command `install_mod`: command install_mod expected a value for "
                     "key sourcePath but the IPC call used a bytes payload"}));

TEST(ArgumentReadingRules, OptionalTextsAcceptMissingNullAndStrings) {
    json::Value object = json::parse(R"({"a":null,"b":"","c":"x","d":5})").value();
    Arguments args{"search_modrinth", object};
    EXPECT_FALSE(args.optional_text("a").value());
    EXPECT_FALSE(args.optional_text("missing").value());
    EXPECT_EQ(args.optional_text("b").value(), std::optional<std::string>(""));
    EXPECT_EQ(args.optional_text("c").value(), std::optional<std::string>("x"));
    auto wrong = args.optional_text("d");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "invalid args `d` for command `search_modrinth`: invalid type: integer `5`, expected a string");
    // The empty string is a value of its own for required texts too.
    EXPECT_EQ(args.required_text("b").value(), "");
}

TEST(Router, ArgumentsNestedPastTheReadersLimitNeverReachACommand) {
    // Arguments arrive as text (the page's message, the command harness) and
    // are parsed with the nesting limit; the deepest that pass are read like
    // any others.
    const auto args = [](std::size_t levels) {
        return R"({"gameVersion":)" + std::string(levels, '[') + std::string(levels, ']') + R"(,"query":"x"})";
    };
    auto refused = json::parse(args(100000));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().ends_with(": nesting deeper than 256 levels")) << refused.error();

    kestrovane::testing::TestServices test;
    auto outcome = invoke(test.services, "search_modrinth", json::parse(args(json::max_depth - 1)).value());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(),
              "invalid args `gameVersion` for command `search_modrinth`: invalid type: sequence, expected a string");
}

TEST(Router, CommandsWithoutArgumentsIgnoreWhatTheyAreSent) {
    TempDir dir;
    ScopedEnv appdata("APPDATA", dir.path().c_str());
    kestrovane::testing::TestServices test;
    for (const char* args : {R"({"unused":1})", R"([1,2])", R"("text")"}) {
        auto outcome = invoke(test.services, "detect_fabric_dir", json::parse(args).value());
        EXPECT_TRUE(outcome.ok) << args << ": " << outcome.text();
        EXPECT_EQ(outcome.value, json::Value(false));
    }
}

TEST(Router, TasksRunSideBySideAndEachAnswersOnce) {
    TempDir dir;
    ScopedEnv appdata("APPDATA", dir.path().c_str());
    kestrovane::testing::TestServices test;
    std::atomic<int> answers{0};
    std::promise<void> all;
    constexpr int calls = 50;
    std::vector<Responder> responders;
    for (int i = 0; i < calls; ++i) {
        responders.emplace_back([&](Answer a) {
            EXPECT_TRUE(a.ok) << a.json;
            if (++answers == calls) all.set_value();
        });
        dispatch(Invocation{"list_installed_mods", json::Value::object(), false, responders.back()}, test.services);
    }
    all.get_future().wait();
    // A second answer to an invocation that has been answered is never delivered.
    for (const auto& respond : responders) respond.reject("again");
    EXPECT_EQ(answers, calls);
}

}  // namespace
