#pragma once
// A save that waits for another program's save says so on the screen, and
// the screen comes back as it was once the wait is over, with the lock or
// without it. The wait itself watches the terminal's signals beside the
// lock, so a signal that ends the program ends the wait at once.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "files/directory_lock.hpp"

namespace console {

class LockWaitOnScreen : public files::LockWait {
public:
    /// `show` draws the message on the screen of `con`.
    LockWaitOnScreen(Console& con, std::function<void(Console&)> show) : con_(con), show_(std::move(show)) {}

    void begin(const std::filesystem::path& /*folder*/) override {
        kept_ = con_.screen();
        show_(con_);
    }
    bool wait(int fd, std::chrono::milliseconds timeout) override { return con_.wait_readable(fd, timeout); }
    void end() override {
        if (kept_) con_.restore_screen(*kept_);
        kept_.reset();
    }

private:
    Console& con_;
    std::function<void(Console&)> show_;
    std::optional<Screen> kept_;
};

}  // namespace console
