// The main of every test program. The tests run as whoever started them;
// the few cases that need an ordinary user's refusals get them through
// test::as_ordinary_user (ordinary_user.hpp).

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
