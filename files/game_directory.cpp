#include "files/game_directory.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "text/blanks.hpp"
#include "text/letter_case.hpp"

namespace files {

namespace fs = std::filesystem;

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

/// The entry of `folder` named `name`, exactly or else ignoring letter case,
/// that is a folder (want_folder) or an ordinary file.
std::optional<fs::path> find_entry(const fs::path& folder, const std::string& name, bool want_folder) {
    auto fits = [&](const fs::path& p) {
        std::error_code ec;
        if (want_folder) return fs::is_directory(p, ec);
        // A link that leads nowhere stands where the file belongs: found, so
        // that it is refused rather than a new file made beside it.
        return fs::is_regular_file(p, ec) || (fs::is_symlink(p, ec) && !fs::exists(p, ec));
    };
    const fs::path base = folder.empty() ? fs::path(".") : folder;
    if (fits(base / name)) return folder / name;
    if (name == "." || name == "..") return std::nullopt;
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (text::same_ignoring_case(entry, name) && fits(it->path())) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());  // the same choice on every run
    return folder / matches.front();
}

/// Resolves a directory text name by name; empty when a name is missing.
std::optional<fs::path> resolve_folder(std::string_view text) {
    fs::path folder;
    if (!text.empty() && is_separator(text.front())) folder = "/";
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_separator(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !is_separator(text[end])) ++end;
        if (end > i) {
            auto next = find_entry(folder, std::string(text.substr(i, end - i)), true);
            if (!next) return std::nullopt;
            folder = *next;
        }
        i = end;
    }
    return folder;
}

/// The typed text, then the upper-case text when it differs.
std::vector<std::string_view> spellings(const GameDirectory& d) {
    std::vector<std::string_view> s{d.typed};
    if (d.text != d.typed) s.push_back(d.text);
    return s;
}

std::string posix_text(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

}  // namespace

GameDirectory GameDirectory::from_typed(std::string typed) {
    if (!typed.empty() && !is_separator(typed.back())) typed += '\\';
    return GameDirectory{text::to_upper(typed), typed};
}

GameDirectory GameDirectory::from_operand(std::string_view operand) {
    const std::string_view trimmed = text::trim_blanks(operand);
    if (trimmed.empty()) return {};
    return from_typed(std::string(trimmed));
}

std::optional<fs::path> find_folder(const GameDirectory& directory) {
    for (auto spelling : spellings(directory)) {
        if (auto folder = resolve_folder(spelling)) return folder;
    }
    return std::nullopt;
}

int folder_error(const GameDirectory& directory) {
    struct stat st {};
    if (::stat(posix_text(directory.typed).c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool is_ordinary_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

fs::path locate_file(const GameDirectory& directory, std::string_view name) {
    const std::string file_name(name);
    // The file exactly as typed, the usual case: found without reading any
    // folder, with the same answer the walk below would give.
    fs::path typed_file = posix_text(directory.typed);
    typed_file /= file_name;
    if (is_ordinary_file(typed_file)) return typed_file;
    std::optional<fs::path> first_folder;
    for (auto spelling : spellings(directory)) {
        auto folder = resolve_folder(spelling);
        if (!folder) continue;
        if (auto file = find_entry(*folder, file_name, false)) return *file;
        if (!first_folder) first_folder = folder;
    }
    if (first_folder) return *first_folder / text::to_upper(file_name);
    return fs::path(posix_text(directory.typed)) / text::to_upper(file_name);
}

}  // namespace files
