#pragma once
// Keys from a prepared script, the screen left in the model for the test to
// read, and a clock that only moves when the program waits: tests run
// instantly and give the same result every time.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/backend.hpp"

namespace console {

/// The program asked for a key after the script ran out. No std::exception,
/// so that run_program lets it through to the test instead of taking it for
/// a failure of the program.
struct ScriptExhausted {};

class ScriptedBackend : public Backend {
public:
    ScriptedBackend() = default;
    explicit ScriptedBackend(const std::vector<std::string>& keys) { add_keys(keys); }

    /// Keys that arrive one after the other without delay.
    void add_keys(const std::vector<std::string>& keys);
    /// A key that arrives `delay` after the one before it was taken.
    void add_key_after(Milliseconds delay, const std::string& key);
    /// Keys written as parse_keys text: "S", "<Down><Enter>"; among them
    /// mouse reports as a terminal sends them ("\x1b[<0;12;5M"), read as the
    /// terminal backend reads them: a release or a drag comes to nothing.
    void add_script(std::string_view script);

    void present(const Screen& screen) override {
        if (keep_snapshots_) snapshots_.push_back(screen);
    }
    void set_status(const StatusRow& row) override { status_ = row; }
    std::optional<std::string> next_key(std::optional<Milliseconds> timeout) override;
    /// Runs the hook of set_on_wait, then waits for `fd` for real: what
    /// the program waits for is outside the script (another program).
    bool wait_readable(int fd, Milliseconds timeout) override;
    void beep() override { ++beeps_; }
    [[nodiscard]] bool has_keyboard() const override { return keyboard_; }
    void restore() override { ++restores_; }

    void set_keyboard(bool present) { keyboard_ = present; }
    /// The window's rows: 25 unless told; from 26 on it shows the status row.
    void set_window_rows(int rows) { window_rows_ = rows; }
    /// The row under the screen as the window shows it: nothing where the
    /// window has no row for it, or the program set none.
    [[nodiscard]] std::optional<StatusRow> shown_status() const {
        return window_rows_ > screen_rows ? status_ : std::nullopt;
    }
    /// What happens outside while the program waits on a descriptor (the
    /// other program ends its save): run at each such wait.
    void set_on_wait(std::function<void()> hook) { on_wait_ = std::move(hook); }
    /// Keeps a copy of the screen each time it is shown, to look at screens
    /// that a program shows during a pause and then clears.
    void keep_snapshots() { keep_snapshots_ = true; }
    [[nodiscard]] const std::vector<Screen>& snapshots() const { return snapshots_; }
    [[nodiscard]] int beeps() const { return beeps_; }
    [[nodiscard]] int restores() const { return restores_; }
    [[nodiscard]] Milliseconds clock() const { return now_; }
    [[nodiscard]] std::size_t keys_left() const { return keys_.size(); }

private:
    struct ScriptedKey {
        Milliseconds delay;
        std::string text;
    };
    std::deque<ScriptedKey> keys_;
    Milliseconds now_{0};
    Milliseconds last_taken_{0};
    int beeps_ = 0;
    int restores_ = 0;
    bool keyboard_ = true;
    bool keep_snapshots_ = false;
    int window_rows_ = screen_rows;
    std::optional<StatusRow> status_;
    std::function<void()> on_wait_;
    std::vector<Screen> snapshots_;
};

}  // namespace console
