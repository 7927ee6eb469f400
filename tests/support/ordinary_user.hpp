#pragma once
// Cases that need the refusals a game host's own account meets: a
// read-only file, a folder that may not be read. Root is refused nothing,
// so under root such a case runs in a child process under an unprivileged
// account, on a folder handed to that account; every other test runs as
// whoever started the suite.

#include <filesystem>
#include <functional>

namespace test {

/// Runs `body` as an ordinary user: in place when the tests already run as
/// one; under root, in a child process as the account "nobody", after
/// `folder` and everything in it were given to that account. The child's
/// failed expectations fail the test. The body must touch nothing outside
/// `folder` that an ordinary user may not read (the source and build trees
/// may lie in a folder closed to others).
void as_ordinary_user(const std::filesystem::path& folder, const std::function<void()>& body);

}  // namespace test
