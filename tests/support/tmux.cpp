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
        if (c == '\'') out += "'\\''";
        else out += c;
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
    const std::string start = tmux_command() + " new-session -d -x " + std::to_string(width) + " -y " +
                              std::to_string(height) + " -e TERM=tmux-256color " + quoted(inner) +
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

void Tmux::keys(const std::vector<std::string>& names) {
    std::string command = tmux_command() + " send-keys";
    for (const auto& n : names) command += " " + quoted(n);
    std::system(command.c_str());
}

void Tmux::text(const std::string& literal) {
    std::system((tmux_command() + " send-keys -l " + quoted(literal)).c_str());
}

void Tmux::resize(int width, int height) {
    std::system((tmux_command() + " resize-window -x " + std::to_string(width) + " -y " + std::to_string(height))
                    .c_str());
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

}  // namespace test
