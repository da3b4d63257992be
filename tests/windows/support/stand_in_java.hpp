// A stand-in program put where the launch first looks for Java on Windows
// when there is no `which`, for one scope.
#pragma once

#include <filesystem>
#include <string_view>

namespace kestrovane::testing {

class StandInJava {
public:
    // `program`: a stand-in built beside the test program, such as
    // "stand-in-java.exe", put in place as bin\java.exe of the Java folder
    // `home` (UTF-8). Throws when it cannot be put in place.
    explicit StandInJava(const char* program, std::string_view home = "jre-stand-in");
    ~StandInJava();
    StandInJava(const StandInJava&) = delete;
    StandInJava& operator=(const StandInJava&) = delete;

private:
    std::filesystem::path java_home_;
};

}  // namespace kestrovane::testing
