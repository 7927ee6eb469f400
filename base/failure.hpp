#pragma once
// The one way a file or console operation fails: it throws a Failure whose
// text names the failure and the file. Every layer throws it; it is caught
// only where a program ends: by the console (run_program's failure stop, or
// the line told when the terminal cannot be taken over), and by each
// program's scripting options, which tell it as one line on standard error
// (script::tell_failure).

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/shell_quote.hpp"

namespace base {

/// A failed file or console operation. The text is the line the screen
/// shows ("Disk full: cannot write /srv/game/KELVARD.HST"); the path and the
/// reason stand apart, for the line on standard error, where the reason is
/// the system's own message when the system gave one ("No space left on
/// device"), as the shell's other programs print it.
class Failure : public std::runtime_error {
public:
    /// A failure of no one file: the text is the reason.
    explicit Failure(const std::string& text) : std::runtime_error(text), reason_(text) {}
    /// A failure of the file or folder `path`, for `reason` ("No space left on device").
    Failure(const std::string& text, std::string path, std::string reason)
        : std::runtime_error(text), path_(std::move(path)), reason_(std::move(reason)) {}

    /// Empty when no file is concerned.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] const std::string& reason() const noexcept { return reason_; }

    /// The line for the shell: "PROGRAM: PATH: reason", or "PROGRAM: reason";
    /// a path or a reason that a terminal could act on is quoted.
    [[nodiscard]] std::string shell_line(std::string_view program) const {
        std::string line(program);
        line += ": ";
        if (!path_.empty()) line += quoted_if_needed(path_) + ": ";
        return line + quoted_if_needed(reason_);
    }

private:
    std::string path_;
    std::string reason_;
};

}  // namespace base
