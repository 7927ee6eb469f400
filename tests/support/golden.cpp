/*
 * Compares a test's output with a file under tests/fixtures in the source tree, or rewrites that
 * file when VOSTREL_UPDATE_GOLDEN is exactly "1". matches_golden gets the path from fixture_path.
 * It then either writes actual and succeeds, or reads the whole file and, on a mismatch, reports
 * the first differing byte, its line in actual, and up to 60 bytes of each side from there.
 */
#include "tests/support/golden.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

std::string fixture_path(const std::string& name) {
    return (std::filesystem::path(VOSTREL_SOURCE_DIR) / "tests" / "fixtures" / name).string();
}

::testing::AssertionResult matches_golden(const std::string& name, const std::string& actual) {
    const std::string path = fixture_path(name);
    const char* update = std::getenv("VOSTREL_UPDATE_GOLDEN");
    // Any other value, such as "0", compares instead of writing.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no golden file " << path;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const auto line = std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return ::testing::AssertionFailure() << name << " differs from byte " << at << " (line " << line << ")\n"
                                         << "expected: " << expected.substr(at, 60)
                                         << "\nactual:   " << actual.substr(at, 60);
}

}  // namespace test
