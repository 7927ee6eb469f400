#pragma once
// The cell screen model of each moment of a scripted run: the screen a
// program shows as it asks for each key, which is what a real terminal
// must show once the keys before it were typed.

#include <vector>

#include "console/scripted_backend.hpp"

namespace test {

class ScreenPerKey : public console::ScriptedBackend {
public:
    using ScriptedBackend::ScriptedBackend;

    void present(const console::Screen& screen) override { shown_ = screen; }
    std::optional<std::string> next_key(std::optional<console::Milliseconds> timeout) override {
        // Only the waits for a key; a pause, which a key may cut short,
        // is no moment of its own.
        if (!timeout) screens_.push_back(shown_);
        return ScriptedBackend::next_key(timeout);
    }

    /// screens()[k]: the screen after the first k keys; the last one is
    /// the screen shown when the script ran out.
    [[nodiscard]] const std::vector<console::Screen>& screens() const { return screens_; }

private:
    console::Screen shown_;
    std::vector<console::Screen> screens_;
};

}  // namespace test
