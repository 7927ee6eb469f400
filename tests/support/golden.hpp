#pragma once
// Golden files: expected output kept under tests/fixtures and compared
// byte for byte. With VOSTREL_UPDATE_GOLDEN=1 in the environment a test
// writes the file instead, for review before it is committed.

#include <gtest/gtest.h>

#include <string>

namespace test {

/// tests/fixtures/<name>
std::string fixture_path(const std::string& name);

/// Expects `actual` to equal the golden file `name` byte for byte.
::testing::AssertionResult matches_golden(const std::string& name, const std::string& actual);

}  // namespace test
