#pragma once
// Name tables for tests: built from invented names, and as RACE.NM bytes.

#include <array>
#include <string_view>

#include "race_names/race_names.hpp"
#include "tests/support/temp_dir.hpp"

namespace test {

/// Long name, plural name and adjective of each race, race 1 first.
using RaceNameList = std::array<std::array<std::string_view, 3>, race_names::race_count>;

inline race_names::NameTable name_table(const RaceNameList& names) {
    race_names::NameTable t;
    for (int r = 1; r <= race_names::race_count; ++r) {
        const auto& n = names[static_cast<std::size_t>(r - 1)];
        t.set_field(r, race_names::NameForm::long_name, n[0]);
        t.set_field(r, race_names::NameForm::plural, n[1]);
        t.set_field(r, race_names::NameForm::adjective, n[2]);
    }
    return t;
}

/// The table as RACE.NM holds it.
inline Bytes bytes_of(const race_names::NameTable& t) { return Bytes(t.bytes().begin(), t.bytes().end()); }

}  // namespace test
