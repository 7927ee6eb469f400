#pragma once
// Fresh temporary folders and byte-exact file helpers for tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "files/game_directory.hpp"

namespace test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// A new empty folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const fs::path& path() const { return path_; }
    [[nodiscard]] fs::path operator/(std::string_view name) const { return path_ / name; }
    /// The folder as a game directory typed on the command line.
    [[nodiscard]] files::GameDirectory game_directory() const;

private:
    fs::path path_;
};

/// Runs the test body with the current directory set to `folder`.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const fs::path& folder);
    ~CurrentDirectory();

private:
    fs::path saved_;
};

Bytes read_file(const fs::path& path);
std::string read_text(const fs::path& path);
void write_file(const fs::path& path, const Bytes& bytes);
void write_file(const fs::path& path, std::string_view text);
/// The names in a folder, sorted: to prove that no stray file was left.
std::vector<std::string> folder_entries(const fs::path& folder);
/// Every file of a folder with its bytes: to prove that a refused command
/// changed nothing and made nothing.
std::map<std::string, Bytes> folder_contents(const fs::path& folder);

/// A console on a scripted backend, for running a whole program in a test.
struct Session {
    explicit Session(std::string_view name) : program(name) {}

    std::string_view program;  ///< names the program on standard error
    console::ScriptedBackend backend;
    console::Console console{backend};

    /// Runs `body` as a program: its exit status when it ends, or nothing
    /// when it waits for a key after the script ran out.
    std::optional<int> run(const std::function<void()>& body);
};

}  // namespace test
