#pragma once
// A command without a screen that finds another program saving the same
// game says so once on standard error, then waits as every save does: at
// most files::lock_wait_limit, and a signal ends it as it ends the program.

#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "files/directory_lock.hpp"

namespace script {

/// "PROGRAM: GAME: waiting for another program that is saving this game"
/// on `err` when a save has to wait; the wait in force for its lifetime.
class LockWaitOnStderr : public files::LockWait {
public:
    LockWaitOnStderr(std::string_view program, std::ostream& err);
    /// The same on the process's standard error, for a program that makes
    /// no streams.
    explicit LockWaitOnStderr(std::string_view program);

    void begin(const std::filesystem::path& folder) override;

private:
    std::string_view program_;
    std::ostream* err_;
    files::LockWaitScope scope_{*this};
};

}  // namespace script
