#pragma once
// What the fuzz targets share: one game directory for the whole process,
// files put into it byte for byte, fuzz bytes read as keys, and checks that
// stop the run with a message the fuzzer keeps next to the input.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/run_program.hpp"
#include "console/scripted_backend.hpp"
#include "files/game_directory.hpp"

#ifndef VOSTREL_SAMPLE_GAME
#error "VOSTREL_SAMPLE_GAME names the sample game directory"
#endif

namespace fuzz {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// A property that must hold for every input; a broken one is a finding.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// A temporary game directory made once per process and removed at its
/// end: making one per input would cost more than most inputs do. It lies
/// on /dev/shm where that exists, because every save flushes its file to
/// disk and a real disk would make each input wait for it. Its name holds
/// the process id, so that the folders of runs stopped by a finding can
/// be told apart and removed by the next run.
///
/// While an input runs (Inside), the folder is the current directory and
/// the programs get the empty game directory, as kelvard and tons do when
/// started without one: every name lookup resolves the game directory
/// name by name, and under the sanitizers that costs more than the rest of
/// a lookup.
class GameFolder {
public:
    GameFolder() {
        std::string base = "/tmp";
        if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
        struct stat st {};
        if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        remove_orphans(base);
        std::string pattern = base + "/vostrel-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
        check(mkdtemp(pattern.data()) != nullptr, "cannot make the temporary game directory");
        path_ = pattern;
        start_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        check(start_ >= 0, "cannot open the current directory");
    }
    ~GameFolder() {
        ::close(start_);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    /// The folder as the current directory for as long as it lives.
    class Inside {
    public:
        explicit Inside(const GameFolder& folder) : folder_(folder) {
            check(::chdir(folder.path_.c_str()) == 0, "cannot enter the game directory");
        }
        ~Inside() { check(::fchdir(folder_.start_) == 0, "cannot leave the game directory"); }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        const GameFolder& folder_;
    };

    [[nodiscard]] const fs::path& path() const { return path_; }
    /// The game directory of the programs: the current one, inside the folder.
    [[nodiscard]] files::GameDirectory directory() const { return {}; }

    /// Makes `name` hold exactly these bytes.
    void put(std::string_view name, const std::uint8_t* data, std::size_t size) const {
        const fs::path file = path_ / name;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        check(fd >= 0, "cannot write a file of the game directory");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            check(n > 0, "cannot write a file of the game directory");
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    void put(std::string_view name, const Bytes& bytes) const { put(name, bytes.data(), bytes.size()); }

    void remove(std::string_view name) const { ::unlink((path_ / name).c_str()); }

    [[nodiscard]] bool exists(std::string_view name) const {
        struct stat st {};
        return ::stat((path_ / name).c_str(), &st) == 0;
    }

    /// The whole file; nothing when it is missing.
    [[nodiscard]] std::optional<Bytes> read(std::string_view name) const {
        const int fd = ::open((path_ / name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        Bytes bytes;
        std::uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            check(n >= 0, "cannot read a file of the game directory");
            if (n == 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        ::close(fd);
        return bytes;
    }

    /// Every file other than the named ones is gone; files a run must not
    /// leave behind (half-written saves) would pile up otherwise.
    [[nodiscard]] std::vector<std::string> other_files(const std::vector<std::string_view>& known) const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            bool is_known = false;
            for (auto k : known) is_known = is_known || name == k;
            if (!is_known) others.push_back(name);
        }
        return others;
    }

private:
    /// A run that ends on a finding leaves its folder behind (the process
    /// stops at once); the next run removes those whose process is gone.
    static void remove_orphans(const std::string& base) {
        std::error_code ec;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            constexpr std::string_view prefix = "vostrel-fuzz-";
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                std::error_code ignored;
                fs::remove_all(it->path(), ignored);
            }
        }
    }

    fs::path path_;
    int start_ = -1;  ///< the current directory the process started in
};

/// The one game directory of this process.
inline const GameFolder& game_folder() {
    static const GameFolder folder;
    return folder;
}

/// A file of the sample game directory, the starting state of the key targets.
inline Bytes sample_file(std::string_view name) {
    const fs::path file = fs::path(VOSTREL_SAMPLE_GAME) / name;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0, "cannot read the sample game directory");
    Bytes bytes;
    std::uint8_t buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    return bytes;
}

/// The extended keys the programs act on or must ignore, in the order that
/// bytes 128 and up choose them: 128 Up, 129 Down, 130 Left, 131 Right,
/// 132 Page Up, 133 Page Down, 134 Home, 135 End, 136 Insert, 137 Delete,
/// 138 to 147 F1 to F10, then again from Up.
inline const std::vector<std::string>& extended_keys() {
    namespace k = console::key;
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> t = {k::up,        k::down, k::left, k::right,  k::page_up,
                                      k::page_down, k::home, k::end,  k::insert, k::del};
        for (int n = 1; n <= 10; ++n) t.push_back(k::function(n));
        return t;
    }();
    return keys;
}

/// Fuzz bytes as keys, so that short inputs reach deep states. Printable
/// bytes (32 to 126) are their own keys; 10 and 13 Enter; 8 and 127
/// Backspace; 9 Tab; 27 Escape; 0 then a byte the extended key with that
/// scan code; 1 then a byte that byte as a key of its own (any byte at
/// all); 128 and up, and the other control bytes, the extended keys of
/// extended_keys(). At most `limit` keys, so that no input runs for long.
inline std::vector<std::string> decode_keys(const std::uint8_t* data, std::size_t size, std::size_t limit) {
    const auto& extended = extended_keys();
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < size && keys.size() < limit; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 32 && b <= 126) {
            keys.emplace_back(1, static_cast<char>(b));
        } else if (b == 10 || b == 13) {
            keys.push_back(console::key::enter);
        } else if (b == 8 || b == 127) {
            keys.push_back(console::key::backspace);
        } else if (b == 9) {
            keys.push_back(console::key::tab);
        } else if (b == 27) {
            keys.push_back(console::key::escape);
        } else if (b == 0 || b == 1) {
            if (++i == size) break;
            keys.push_back(b == 0 ? console::extended_key(data[i]) : std::string(1, static_cast<char>(data[i])));
        } else {
            const std::size_t index = b >= 128 ? b - 128u : b;
            keys.push_back(extended[index % extended.size()]);
        }
    }
    return keys;
}

/// Runs a program body as run_program does: its exit status, or nothing
/// when it still waited for a key after the script ran out. An exception
/// that is no file failure is a finding, though run_program would take it
/// to the failure stop like one.
inline std::optional<int> run(console::Console& con, const std::function<void()>& body) {
    try {
        return console::run_program(con, "fuzz", [&] {
            try {
                body();
            } catch (const base::Failure&) {
                throw;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "unforeseen exception: %s\n", e.what());
                std::abort();
            }
        });
    } catch (const console::ScriptExhausted&) {
        return std::nullopt;
    }
}

/// Count of a byte in a file's content: line ends of a report.
inline std::size_t count_byte(const Bytes& bytes, std::uint8_t byte) {
    std::size_t n = 0;
    for (auto b : bytes) n += b == byte;
    return n;
}

}  // namespace fuzz

// A crash inside an input writes its artifact while the game folder is the
// current directory: the artifact paths are made absolute first (relative
// to where the run started, as libFuzzer means them), so that no finding
// lands in the folder that goes at the end. The new flag goes right after
// the program name, before any -ignore_remaining_args.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    const std::string start = fuzz::fs::current_path().string() + "/";
    bool has_prefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            if (i == 0 || arg.rfind(flag, 0) != 0) continue;
            has_prefix = has_prefix || flag == "-artifact_prefix=";
            const std::string value = arg.substr(flag.size());
            if (value.empty() ? flag == "-artifact_prefix=" : value.front() != '/') arg = flag + start + value;
        }
        args.push_back(arg);
    }
    if (!has_prefix) args.insert(args.begin() + 1, "-artifact_prefix=" + start);
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
    return 0;
}

// The programs make and drop many small strings. A quarantine of 32 MB
// instead of ASan's 256 MB keeps freed memory warm, which doubles the
// speed, and still holds every block freed within an input many times
// over, so a use after free is caught all the same. Keeping five frames
// of where each block was made, not thirty, spares most of the stack
// walking on every allocation; a report still shows the caller. ASAN_OPTIONS
// can still say otherwise.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32:malloc_context_size=5"; }
