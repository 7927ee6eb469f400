#include "tests/support/tmux.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace test {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

fs::path built_program(const std::string& name) { return fs::path(VOSTREL_BUILD_DIR) / name; }

std::string shell_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    pclose(pipe);
    return output;
}

Tmux::Tmux(const std::string& command, const fs::path& folder, int width, int height) {
    std::string pattern = (fs::temp_directory_path() / "vostrel-tmux-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a tmux folder");
    work_ = pattern;
    socket_ = work_ / "socket";
    status_file_ = work_ / "status";
    // The exit status lands in a file; the pane stays for a last capture.
    const std::string inner = "cd " + quoted(folder.string()) + " && " + command + "; echo $? > " +
                              quoted(status_file_.string()) + "; sleep 600";
    // The pane command is sh syntax. The server runs it through SHELL, or the
    // account's login shell when SHELL is unset (nologin for the test account).
    const std::string start = "SHELL=/bin/sh " + tmux_command() + " new-session -d -x " + std::to_string(width) +
                              " -y " + std::to_string(height) + " -e TERM=tmux-256color " + quoted(inner) +
                              " \\; set-option -g status off";
    if (std::system(start.c_str()) != 0) throw std::runtime_error("cannot start tmux");
    alive_ = true;
}

Tmux::~Tmux() {
    kill();
    std::error_code ec;
    fs::remove_all(work_, ec);
}

std::string Tmux::tmux_command() const { return "tmux -u -f /dev/null -S " + quoted(socket_.string()); }

void Tmux::kill() {
    if (!alive_) return;
    alive_ = false;
    std::system((tmux_command() + " kill-server 2>/dev/null").c_str());
}

void Tmux::kill_pane() {
    if (!alive_) return;
    alive_ = false;
    std::system((tmux_command() + " kill-pane 2>/dev/null; " + tmux_command() + " kill-server 2>/dev/null").c_str());
}

std::string Tmux::display(const std::string& format) const {
    std::string out = shell_output(tmux_command() + " display-message -p " + quoted(format) + " 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void Tmux::keys(const std::vector<std::string>& names) {
    std::string command = tmux_command() + " send-keys";
    for (const auto& n : names) command += " " + quoted(n);
    std::system(command.c_str());
}

void Tmux::text(const std::string& literal) {
    std::system((tmux_command() + " send-keys -l " + quoted(literal)).c_str());
}

void Tmux::resize(int width, int height) {
    std::system(
        (tmux_command() + " resize-window -x " + std::to_string(width) + " -y " + std::to_string(height)).c_str());
}

std::vector<std::string> Tmux::capture(bool with_escapes) const {
    const std::string out =
        shell_output(tmux_command() + " capture-pane -p" + (with_escapes ? " -e" : "") + " 2>/dev/null");
    std::vector<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

bool Tmux::wait_for(const std::function<bool(const std::vector<std::string>&)>& ready,
                    std::chrono::milliseconds timeout, bool with_escapes) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (ready(capture(with_escapes))) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool Tmux::wait_for_text(const std::string& needle, std::chrono::milliseconds timeout) const {
    return wait_for(
        [&](const std::vector<std::string>& rows) {
            for (const auto& r : rows) {
                if (r.find(needle) != std::string::npos) return true;
            }
            return false;
        },
        timeout);
}

std::optional<int> Tmux::wait_for_exit(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::ifstream in(status_file_);
        int status;
        if (in >> status) return status;
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

// PC palette position -> position in the terminal's colour order.
constexpr int terminal_order[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void apply_sgr(const std::string& params, CapturedCell& pen) {
    std::vector<int> codes;
    std::size_t i = 0;
    while (i <= params.size()) {
        const auto end = params.find(';', i);
        const std::string part = params.substr(i, end == std::string::npos ? std::string::npos : end - i);
        codes.push_back(part.empty() ? 0 : std::stoi(part));
        if (end == std::string::npos) break;
        i = end + 1;
    }
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const int c = codes[k];
        if (c == 0) {
            pen = CapturedCell{};
        } else if (c == 5) {
            pen.blink = true;
        } else if (c == 25) {
            pen.blink = false;
        } else if ((c >= 30 && c <= 37) || c == 39 || (c >= 90 && c <= 97)) {
            pen.foreground = c;
        } else if ((c >= 40 && c <= 47) || c == 49 || (c >= 100 && c <= 107)) {
            pen.background = c;
        } else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
            const int n = codes[k + 2];
            const int code = n < 8 ? 30 + n : (n < 16 ? 90 + n - 8 : 39);
            if (c == 38)
                pen.foreground = code;
            else
                pen.background = code + 10;
            k += 2;
        }
    }
}

}  // namespace

int terminal_foreground(int pc) { return pc < 8 ? 30 + terminal_order[pc] : 90 + terminal_order[pc - 8]; }
int terminal_background(int pc) { return 40 + terminal_order[pc & 7]; }

std::vector<CapturedRow> parse_capture(const std::vector<std::string>& rows, int width) {
    std::vector<CapturedRow> cells;
    CapturedCell pen;
    for (const std::string& text : rows) {
        CapturedRow row;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
                const auto end = text.find('m', i);
                if (end == std::string::npos) break;
                apply_sgr(text.substr(i + 2, end - i - 2), pen);
                i = end + 1;
                continue;
            }
            // One UTF-8 character is one cell.
            std::size_t length = 1;
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead >= 0xF0)
                length = 4;
            else if (lead >= 0xE0)
                length = 3;
            else if (lead >= 0xC0)
                length = 2;
            CapturedCell cell = pen;
            cell.glyph = text.substr(i, length);
            row.push_back(cell);
            i += length;
        }
        // capture-pane leaves out trailing blanks; they carry the last colours.
        while (static_cast<int>(row.size()) < width) {
            CapturedCell blank = pen;
            blank.glyph = " ";
            row.push_back(blank);
        }
        cells.push_back(row);
    }
    return cells;
}

}  // namespace test
