#include "script/failure_line.hpp"

#include <ostream>

namespace script {

int tell_failure(std::string_view program, const base::Failure& failure, std::ostream& err) {
    err << failure.shell_line(program) << '\n';
    return 1;
}

int output_status(std::string_view program, std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return 0;
    return tell_failure(
        program, base::Failure("Write error: cannot write standard output", "standard output", "Write error"), err);
}

}  // namespace script
