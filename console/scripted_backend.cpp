/*
 * Plays back a queue of keys, each due a delay after the one before it was taken, against a clock
 * that moves only in next_key. A timeout that ends before the next key is due moves the clock on
 * by the timeout and yields nothing; otherwise the clock jumps to the key's time.
 */
#include "console/scripted_backend.hpp"

#include <algorithm>
#include <stdexcept>

#include "console/keys.hpp"
#include "console/mouse.hpp"

namespace console {

void ScriptedBackend::add_keys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) keys_.push_back({Milliseconds{0}, k});
}

void ScriptedBackend::add_key_after(Milliseconds delay, const std::string& key) { keys_.push_back({delay, key}); }

void ScriptedBackend::add_script(std::string_view script) {
    for (;;) {
        // Text before each mouse report goes through parse_keys; the report's bytes go to the
        // reader until it refuses one.
        const auto report = script.find(sgr_report_start);
        add_keys(parse_keys(script.substr(0, report)));
        if (report == std::string_view::npos) return;
        script.remove_prefix(report + sgr_report_start.size());
        MouseReport reader(MouseEncoding::sgr);
        while (!script.empty() && reader.take(static_cast<unsigned char>(script.front()))) script.remove_prefix(1);
        if (!reader.complete()) throw std::invalid_argument("unfinished mouse report in script");
        if (const auto event = reader.event()) add_keys({mouse_key(*event)});
    }
}

std::optional<std::string> ScriptedBackend::next_key(std::optional<Milliseconds> timeout) {
    if (keys_.empty()) {
        if (!timeout) throw ScriptExhausted();
        now_ += *timeout;
        return std::nullopt;
    }
    const Milliseconds arrives = last_taken_ + keys_.front().delay;
    // Example: last key taken at 1000, delay 500, now 1000, timeout 200: the key is due at 1500,
    // so the clock goes to 1200 and no key comes.
    if (timeout && arrives > now_ + *timeout) {
        now_ += *timeout;
        return std::nullopt;
    }
    now_ = std::max(now_, arrives);
    last_taken_ = now_;
    std::string key = std::move(keys_.front().text);
    keys_.pop_front();
    return key;
}

bool ScriptedBackend::wait_readable(int fd, Milliseconds timeout) {
    if (on_wait_) on_wait_();
    return Backend::wait_readable(fd, timeout);
}

}  // namespace console
