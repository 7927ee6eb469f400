#include "script/failure_line.hpp"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace script {

int tell_failure(std::string_view program, const base::Failure& failure, std::ostream& err) {
    err << failure.shell_line(program) << '\n';
    return 1;
}

int output_status(std::string_view program, std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return 0;
    // The write that failed is the last system call the output made; the
    // shell hears the system's reason, as from its other programs.
    const int error = errno;
    return tell_failure(program,
                        base::Failure("Write error: cannot write standard output", "standard output",
                                      error != 0 ? std::strerror(error) : "Write error"),
                        err);
}

}  // namespace script
