/*
 * Walks the arguments once, keeping plain words until the first option. That first option ends the
 * walk: --help or --version prints and sets status 0, and anything else prints a usage error and
 * sets status 2.
 */
#include "files/command_line.hpp"

#include <iostream>

#ifndef VOSTREL_VERSION
#define VOSTREL_VERSION "unknown"
#endif

namespace files {

CommandLine read_command_line(const ProgramInfo& program, int argc, const char* const* argv) {
    CommandLine line;
    bool options_seen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // An empty argument counts as a word, while a lone "-" counts as an option and is refused.
        if (word.empty() || word.front() != '-') {
            if (!options_seen) line.words.emplace_back(word);
            continue;
        }
        options_seen = true;
        if (word == "--help") {
            std::cout << "Usage: " << program.name << ' ' << program.usage << '\n'
                      << program.help << "\n"
                      << "  --help     show this help and exit\n"
                      << "  --version  show the version and exit\n";
            // Words read so far are kept; a set status tells the caller to exit with it.
            line.exit_status = 0;
            return line;
        }
        if (word == "--version") {
            std::cout << program.name << " (Vostrel host tools) " << VOSTREL_VERSION << '\n';
            line.exit_status = 0;
            return line;
        }
        std::cerr << program.name << ": unknown option '" << word << "'; usage: " << program.name << ' '
                  << program.usage << " (see --help)\n";
        line.exit_status = 2;
        return line;
    }
    // No option was given, so exit_status stays empty and the program goes on.
    return line;
}

}  // namespace files
