/*
 * Writes the one line a script command shows when its save must wait for the directory lock. It
 * goes to the stream given, or to the C standard error when there is none.
 */
#include "script/lock_wait.hpp"

#include <cstdio>
#include <ostream>
#include <string>

#include "base/shell_quote.hpp"

namespace script {

LockWaitOnStderr::LockWaitOnStderr(std::string_view program, std::ostream& err) : program_(program), err_(&err) {}

LockWaitOnStderr::LockWaitOnStderr(std::string_view program) : program_(program), err_(nullptr) {}

void LockWaitOnStderr::begin(const std::filesystem::path& folder) {
    const std::string line = std::string(program_) + ": " + base::quoted_if_needed(folder.string()) +
                             ": waiting for another program that is saving this game\n";
    // Flushed at once so the line shows before the wait begins.
    if (err_ != nullptr) {
        *err_ << line << std::flush;
    } else {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace script
