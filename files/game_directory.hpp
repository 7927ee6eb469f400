#pragma once
// The game directory: the text the programs show ("C:\GAMES\WAR\", upper
// case, ending in a separator, or empty for the current directory) and its
// mapping onto a POSIX file system.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace files {

struct GameDirectory {
    std::string text;   ///< as shown in messages: upper case, empty or ending in a separator
    std::string typed;  ///< the same path with the letters as the user typed them

    /// Builds both texts from what the user typed: a separator is appended
    /// to a non-empty text that does not end in one.
    static GameDirectory from_typed(std::string typed);

    /// The game directory of kelvard's and quorvine's command line: its one
    /// operand (blanks inside kept), trimmed, a separator appended.
    static GameDirectory from_operand(std::string_view operand);
};

/// The folder a game directory names: "\" and "/" both separate names, each
/// name is matched exactly first, then without regard to letter case; the
/// typed path is tried before the upper-case text. Empty when it does not exist.
std::optional<std::filesystem::path> find_folder(const GameDirectory& directory);

/// Why find_folder finds nothing, as the system tells it for the typed
/// path: ENOENT or ENOTDIR when a name on the way is missing or no folder,
/// EACCES when a folder on the way may not be entered; 0 when it is there.
int folder_error(const GameDirectory& directory);

/// Whether an ordinary file (no directory) exists at `path`.
bool is_ordinary_file(const std::filesystem::path& path);

/// The file `name` of the game directory: the existing file that matches it,
/// or else where a new one is made, under its upper-case name. When the
/// folder itself is missing, the path as typed, so that opening it fails
/// and names it.
std::filesystem::path locate_file(const GameDirectory& directory, std::string_view name);

}  // namespace files
