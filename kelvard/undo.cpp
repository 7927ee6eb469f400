// Changes of the record as steps that U takes back, and U itself: the
// record as it was before the last change, on that change's page with its
// line highlighted.

#include "kelvard/undo.hpp"

#include "kelvard/editor.hpp"

namespace kelvard {

void undoable(Editor& e, const std::function<void()>& change) {
    const HostConfig before = e.config;
    const int page = e.current_page;
    const int line = e.current_line;
    change();
    e.undo.note(before, e.config, page, line);
}

void undo_last_change(Editor& e) {
    const auto step = e.undo.take_last();
    if (!step) {
        // Back at the record as it was read: nothing is left to take back.
        e.console.beep();
        return;
    }
    e.config = step->before;
    show_line(e, step->page, step->line);
}

}  // namespace kelvard
