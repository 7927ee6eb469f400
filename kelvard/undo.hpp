#pragma once
// U in the page view: the changes of the record since it was read, each
// Enter that changed a setting and each D as one step, the last on top. U
// takes the last one back; a change made after that forgets what was taken
// back, for there is no redo.

#include <optional>
#include <vector>

#include "kelvard/host_config.hpp"

namespace kelvard {

/// One change: the record as it was before it, and the page and line it
/// was made on.
struct UndoStep {
    HostConfig before;
    int page = 1;
    int line = 1;
};

class UndoHistory {
public:
    /// Keeps the change from `before` to `after`, made on `page` and
    /// `line`; an answer that left the record as it was is no change.
    void note(const HostConfig& before, const HostConfig& after, int page, int line) {
        if (before != after) steps_.push_back({before, page, line});
    }
    /// The last change, taken off; nothing once every change is taken back.
    std::optional<UndoStep> take_last() {
        if (steps_.empty()) return std::nullopt;
        UndoStep step = steps_.back();
        steps_.pop_back();
        return step;
    }

private:
    std::vector<UndoStep> steps_;
};

}  // namespace kelvard
