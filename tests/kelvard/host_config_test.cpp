// The record: its field table, and load, save and defaults on KELVARD.HST.

#include "kelvard/host_config.hpp"

#include <gtest/gtest.h>

#include <set>

#include "base/failure.hpp"
#include "tests/support/ordinary_user.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using kelvard::HostConfig;
using kelvard::word;
using test::Bytes;

// Byte i is i * 13 + 5 cut to 8 bits (0, 1, 2 give 5, 18, 31). The pattern is not zero, and since
// 13 is odd any 256 bytes in a row all differ, so a shifted or dropped byte shows.
Bytes counting_bytes(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return b;
}

// Walks the table in order: each field must start where the one before ended. An i32 takes 4
// bytes, a per_race block 24, minerals 16, anything else 2.
TEST(FieldTable, FieldsFollowOneAnotherWithoutGapsToByte336) {
    std::size_t next = 0;
    for (const auto& f : kelvard::fields) {
        EXPECT_EQ(f.offset, next) << f.name;
        switch (f.type) {
            case kelvard::FieldType::i32: next += 4; break;
            case kelvard::FieldType::per_race: next += 24; break;
            case kelvard::FieldType::minerals: next += 16; break;
            default: next += 2;
        }
    }
    EXPECT_EQ(next, kelvard::record_size);
}

TEST(Record, WordsAreLittleEndianSigned) {
    HostConfig c;
    // -2 as 32 bits: 0xFE then three 0xFF bytes, low byte first, from offset 302.
    c.set(word("max_planet_income"), -2);
    c.set(word("colonizer_recycle_rate"), 0x1234);
    // 70000 is 0x11170; only 0x1170 (4464) fits the word.
    c.set(word("tax_rate", 11), 70000);  // cut to 16 bits
    EXPECT_EQ(c.bytes[302], 0xFE);
    EXPECT_EQ(c.bytes[305], 0xFF);
    EXPECT_EQ(c.bytes[0], 0x34);
    EXPECT_EQ(c.bytes[1], 0x12);
    EXPECT_EQ(c.get(word("max_planet_income")), -2);
    EXPECT_EQ(c.get(word("tax_rate", 11)), static_cast<std::int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(word("tax_rate", 11).offset, 130);
    EXPECT_EQ(word("large_meteor_max", 3).offset, 282);
}

TEST(Load, NoFileLeavesTheRecordZero) {
    test::TempDir dir;
    HostConfig c;
    // A missing file leaves the zero-initialised record as it was and creates no file.
    kelvard::load_host_config(c, dir.game_directory());
    EXPECT_EQ(c.bytes, HostConfig{}.bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "KELVARD.HST")) << "loading creates nothing";
}

TEST(Load, ShortExactAndLongFiles) {
    for (std::size_t size : {10u, 336u, 400u}) {
        test::TempDir dir;
        const Bytes file = counting_bytes(size);
        test::write_file(dir / "KELVARD.HST", file);
        HostConfig c;
        kelvard::load_host_config(c, dir.game_directory());
        // The first min(size, 336) bytes of the file, then zeros; bytes past 336 are ignored. The
        // cast is needed because iterator arithmetic takes a signed difference.
        Bytes expected(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, 336)));
        expected.resize(336, 0);
        EXPECT_EQ(Bytes(c.bytes.begin(), c.bytes.end()), expected) << size;
    }
}

TEST(Load, AReadOnlyFileInAnyLetterCaseLoads) {
    test::TempDir dir;
    test::write_file(dir / "kelvard.hst", counting_bytes(336));
    // File permissions only hold back a non-root user, so the read-only check runs as an ordinary
    // user.
    test::as_ordinary_user(dir.path(), [&] {
        std::filesystem::permissions(dir / "kelvard.hst", std::filesystem::perms::owner_read);
        HostConfig c;
        kelvard::load_host_config(c, dir.game_directory());
        EXPECT_EQ(Bytes(c.bytes.begin(), c.bytes.end()), counting_bytes(336));
    });
}

TEST(Save, WritesTheRecordAtTheStartAndNeverShortens) {
    // 0 means no file beforehand. A 10-byte file grows to 336, and a 400-byte file keeps its bytes
    // 336 to 399 after the new record.
    for (std::size_t size : {0u, 10u, 400u}) {
        test::TempDir dir;
        const Bytes old = counting_bytes(size);
        if (size) test::write_file(dir / "KELVARD.HST", old);
        HostConfig c;
        c.set(word("mine_fields"), 2);  // a flag word of 2 is carried as it is
        kelvard::save_host_config(c, dir.game_directory());
        Bytes expected(c.bytes.begin(), c.bytes.end());
        if (size > 336) expected.insert(expected.end(), old.begin() + 336, old.end());
        EXPECT_EQ(test::read_file(dir / "KELVARD.HST"), expected) << size;
        HostConfig again;
        kelvard::load_host_config(again, dir.game_directory());
        // The round trip keeps the out-of-range flag value 2.
        EXPECT_EQ(again.get(word("mine_fields")), 2);
    }
}

TEST(Save, AReadOnlyFileIsRefusedAndLeftUnchanged) {
    test::TempDir dir;
    test::write_file(dir / "KELVARD.HST", counting_bytes(336));
    test::as_ordinary_user(dir.path(), [&] {
        std::filesystem::permissions(dir / "KELVARD.HST", std::filesystem::perms::owner_read);
        // The save fails with base::Failure rather than changing the file.
        EXPECT_THROW(kelvard::save_host_config(HostConfig{}, dir.game_directory()), base::Failure);
        EXPECT_EQ(test::read_file(dir / "KELVARD.HST"), counting_bytes(336));
    });
}

TEST(Reset, DefaultsEverywhereButTheElementZeroWords) {
    HostConfig c;
    // 0xAB everywhere shows which bytes the reset writes and which it leaves.
    for (auto& b : c.bytes) b = 0xAB;
    kelvard::reset_host_config(c);
    // These offsets are 24 apart, the size of a per_race block, and keep 0xABAB after the reset.
    const std::set<int> element_zero = {12, 36, 60, 84, 108};
    for (int offset : element_zero)
        EXPECT_EQ(c.get({static_cast<std::uint16_t>(offset), kelvard::FieldType::i16}),
                  static_cast<std::int16_t>(0xABAB));
    const std::pair<kelvard::Word, std::int32_t> samples[] = {
        {word("colonizer_recycle_rate"), 75},
        {word("ground_combat_ratio", 2), 30},
        {word("ground_combat_ratio", 4), 15},
        {word("ground_combat_ratio", 1), 1},
        {word("ground_combat_ratio", 11), 1},
        {word("ground_defense_ratio", 4), 5},
        {word("free_starbase_fighters", 8), 5},
        {word("free_starbase_fighters", 7), 0},
        {word("mining_rate", 1), 70},
        {word("mining_rate", 2), 200},
        {word("tax_rate", 1), 200},
        {word("tax_rate", 9), 100},
        {word("large_meteor_max", 0), 10000},
        {word("large_meteor_max", 1), 9000},
        {word("large_meteor_max", 3), 7000},
        {word("max_planet_income"), 5000},
        {word("cloaked_mine_hit_odds"), 5},
        {word("hull_tech_mine_hit_limit"), 7},
        {word("web_sweep_range"), 0},
    };
    for (auto [w, v] : samples) EXPECT_EQ(c.get(w), v) << w.offset;
    // The income is a 32-bit field at 302, so byte 304 lies in its high half, which is zero for
    // 5000.
    EXPECT_EQ(c.bytes[304], 0) << "the income is a 32-bit 5000, high half zero";
}

}  // namespace
