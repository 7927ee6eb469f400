#include "script/lock_wait.hpp"

#include <ostream>

#include "base/shell_quote.hpp"

namespace script {

LockWaitOnStderr::LockWaitOnStderr(std::string_view program, std::ostream& err) : program_(program), err_(err) {}

void LockWaitOnStderr::begin(const std::filesystem::path& folder) {
    err_ << program_ << ": " << base::quoted_if_needed(folder.string())
         << ": waiting for another program that is saving this game" << std::endl;
}

}  // namespace script
