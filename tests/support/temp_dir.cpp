/*
 * Pairs constructors and destructors to make and remove scratch folders and to change and restore
 * the current directory, reads and writes files as exact bytes, and maps a folder's sorted names
 * to their bytes for comparing it before and after a command. Session::run turns a script that ran
 * out of keys into an empty result instead of an exception.
 */
#include "tests/support/temp_dir.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "console/run_program.hpp"

namespace test {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vostrel-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it is given the string's own buffer;
    // failure throws.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Every filesystem call here reports through ec instead of throwing, so a failed cleanup
    // cannot throw from the destructor; the walk stops at its first error.
    std::error_code ec;
    // Folders made read-only by a test must be writable again to go.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

files::GameDirectory TempDir::game_directory() const { return files::GameDirectory::from_typed(path_.string()); }

// Saves the current directory before changing it so the destructor can go back, even when the test
// body throws.
CurrentDirectory::CurrentDirectory(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
CurrentDirectory::~CurrentDirectory() { fs::current_path(saved_); }

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_text(const fs::path& path) {
    const Bytes b = read_file(path);
    return std::string(b.begin(), b.end());
}

void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_file(const fs::path& path, std::string_view text) { write_file(path, Bytes(text.begin(), text.end())); }

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted so that the result does not depend on the order in which the directory yields its
    // entries.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, Bytes> folder_contents(const fs::path& folder) {
    std::map<std::string, Bytes> contents;
    for (const auto& name : folder_entries(folder)) contents[name] = read_file(folder / name);
    return contents;
}

std::optional<int> Session::run(const std::function<void()>& body) {
    try {
        return console::run_program(console, program, body);
    } catch (const console::ScriptExhausted&) {
        return std::nullopt;
    }
}

}  // namespace test
