#pragma once
// The one way a file or console operation fails: it throws a Failure whose
// text names the failure and the file. Every layer throws it; only the
// console's run_program catches it, for the failure stop.

#include <stdexcept>

namespace base {

/// A failed file or console operation; the text names the failure and the
/// file, e.g. "Permission denied: cannot write /srv/game/KELVARD.HST".
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace base
