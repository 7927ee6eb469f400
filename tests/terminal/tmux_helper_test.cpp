// The tmux helper stops a test at the first tmux command that fails, with
// the command and what tmux said, rather than let it wait for a screen
// that cannot come.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"

namespace {

TEST(TmuxHelper, AFailingCommandStopsTheTestWithWhatTmuxSaid) {
    test::TempDir dir;
    test::Tmux tmux("sleep 60", dir.path());
    try {
        tmux.resize(0, 0);
        ADD_FAILURE() << "a window of no size was accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("resize-window -x 0 -y 0"), std::string::npos) << message;
        EXPECT_NE(message.find("width too small"), std::string::npos) << message;
    }
    // The session is still there for the commands that work.
    EXPECT_NO_THROW(tmux.resize(70, 20));
    EXPECT_EQ(tmux.capture().size(), 20u);
}

}  // namespace
