#pragma once
// Standard input, output and error as C++ streams, made where a command
// needs them. The programs include no <iostream>: its eight streams and
// their locale would be set up before main on every run, the editor's too,
// which never writes to them.

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <ostream>

namespace cli {

/// Streams over stdin, stdout and stderr that go through C stdio, as
/// std::cin, std::cout and std::cerr do: standard error unbuffered,
/// standard output flushed when the program ends.
class StandardStreams {
public:
    StandardStreams() = default;
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    ~StandardStreams() = default;

    std::istream& in() { return in_; }
    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }

private:
    __gnu_cxx::stdio_sync_filebuf<char> in_buffer_{stdin};
    __gnu_cxx::stdio_sync_filebuf<char> out_buffer_{stdout};
    __gnu_cxx::stdio_sync_filebuf<char> err_buffer_{stderr};
    std::istream in_{&in_buffer_};
    std::ostream out_{&out_buffer_};
    std::ostream err_{&err_buffer_};
};

}  // namespace cli
