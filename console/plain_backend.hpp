#pragma once
// Plain lines on standard output, for the score board: it never takes over
// the terminal, so it works in a pipe, a cron job and a terminal alike.
// Bytes are printed as their code page 437 glyphs in UTF-8.

#include <cstdio>

#include "console/backend.hpp"

namespace console {

class PlainBackend : public Backend {
public:
    explicit PlainBackend(std::FILE* out = stdout, int keyboard_fd = 0);

    void present(const Screen&) override;
    void on_text(std::string_view bytes) override;
    void on_line_end() override;
    /// Reads one key only when someone sits at a terminal; never echoes.
    std::optional<std::string> next_key(std::optional<Milliseconds> timeout) override;
    void beep() override;
    [[nodiscard]] bool has_keyboard() const override { return keyboard_; }
    void restore() override;
    [[nodiscard]] bool shown_at_a_terminal() const override { return terminal_; }
    [[nodiscard]] int output_error() const override { return output_error_; }

private:
    void note_output(bool written);
    void flush();

    std::FILE* out_;
    int keyboard_fd_;
    bool terminal_;
    bool keyboard_;
    bool line_open_ = false;
    int output_error_ = 0;
};

}  // namespace console
