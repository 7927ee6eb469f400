/*
 * Builds the --help Keys section from the same binding tables the key loops use.
 */
#include "quorvine/key_tables.hpp"

namespace quorvine {

std::string key_help() {
    using console::key_docs;
    using console::key_help_text;
    return key_help_text("Keys of the welcome screen:", key_docs(welcome_keys)) + "\n" +
           key_help_text("Keys of the race list:", key_docs(race_list_keys));
}

}  // namespace quorvine
