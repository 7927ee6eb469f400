// How the editor ends: Q leaves RACE.NM as it was, S writes the 33 fields
// (keeping a longer file's tail), a missing RACE.NM is made, and a RACE.NM
// that may not be written stops the program with the file whole.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "tests/quorvine/quorvine_fixture.hpp"

namespace {

using race_names::NameForm;
using test::QuorvineRun;

TEST(Ending, QuitKeepsTheFileSaveWritesItBothLeaveABlankScreen) {
    race_names::NameTable renamed = test::sample_names();
    renamed.set_field(1, NameForm::long_name, "The Amber Remnant");
    renamed.set_field(1, NameForm::plural, "Remnants");
    renamed.set_field(1, NameForm::adjective, "Remnant");
    const struct {
        std::string last_key;
        race_names::NameTable file;
    } cases[] = {{"Q", test::sample_names()}, {"S", renamed}, {"s", renamed}};
    for (const auto& c : cases) {
        QuorvineRun q;
        q.write_names(test::sample_names());
        EXPECT_EQ(q.run("x1The Amber Remnant<Enter>Remnants<Enter>Remnant<Enter>" + c.last_key), 0) << c.last_key;
        EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(c.file)) << c.last_key;
        EXPECT_EQ(test::folder_entries(q.dir.path()), std::vector<std::string>{"RACE.NM"}) << c.last_key;
        EXPECT_EQ(q.rows(), std::vector<std::string>(25)) << c.last_key;
        EXPECT_EQ(q.colours(), std::vector<std::string>(25, "7/0*80")) << c.last_key;
    }
}

TEST(Ending, SaveKeepsTheTailOfALongerFile) {
    test::Bytes file = test::bytes_of(test::sample_names());
    for (int b = 0; b < 18; ++b) file.push_back(static_cast<std::uint8_t>(200 + b));
    QuorvineRun q;
    test::write_file(q.race_nm(), file);
    EXPECT_EQ(q.run("x2The Veyl Reborn<Enter><Enter><Enter>S"), 0);

    race_names::NameTable expected = test::sample_names();
    expected.set_field(2, NameForm::long_name, "The Veyl Reborn");
    test::Bytes expected_file = test::bytes_of(expected);
    expected_file.insert(expected_file.end(), file.begin() + 682, file.end());
    EXPECT_EQ(test::read_file(q.race_nm()), expected_file);
}

TEST(MissingFile, MadeEmptyAtTheStartAndShownAsBlankCells) {
    QuorvineRun q;
    EXPECT_EQ(q.run("x"), std::nullopt);
    EXPECT_EQ(test::read_file(q.race_nm()), test::Bytes{}) << "created empty before any key";
    const std::string zeros_30(30, '\0'), zeros_20(20, '\0'), zeros_12(12, '\0');
    std::vector<std::string> race_rows;
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"})
        race_rows.push_back(std::string(key) + " :  " + zeros_30 + " " + zeros_20 + " " + zeros_12);
    EXPECT_EQ(q.rows(), test::list_screen(race_rows));
}

TEST(MissingFile, QuitLeavesItEmptySaveWritesZerosWhereNothingWasEdited) {
    test::Bytes one_name(682, 0);
    const std::string ab = test::padded("Ab", 30);
    std::copy(ab.begin(), ab.end(), one_name.begin() + 60);  // race 3's long name
    const struct {
        std::string keys;
        test::Bytes file;
    } cases[] = {
        {"xQ", {}},
        {"x3Ab<Enter><Enter><Enter>Q", {}},
        {"xS", test::Bytes(682, 0)},
        {"x3Ab<Enter><Enter><Enter>S", one_name},
    };
    for (const auto& c : cases) {
        QuorvineRun q;
        EXPECT_EQ(q.run(c.keys), 0) << c.keys;
        EXPECT_EQ(test::read_file(q.race_nm()), c.file) << c.keys;
    }
}

/// Runs `body` in a child process that may not write other users' files (as
/// nobody when the tests run as root, who may write anything) and gives back
/// the text it returned.
std::string in_unprivileged_child(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        std::string out;
        constexpr uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            out = "cannot give up root";
        } else {
            try {
                out = body();
            } catch (const std::exception& e) {
                out = std::string("exception: ") + e.what();
            }
        }
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = write(channel[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

TEST(ReadOnlyFile, LoadsButSavingStopsTheProgramAndKeepsTheFile) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    chmod(q.dir.path().c_str(), 0755);
    chmod(q.race_nm().c_str(), 0444);

    const std::string result = in_unprivileged_child([&] {
        // Renamed on the list, then S, then a key for "Hit any key".
        const auto status = q.run("x5The Lantern Guild<Enter><Enter><Enter>S ");
        std::ostringstream out;
        out << (status ? std::to_string(*status) : "still running") << '\n';
        for (const auto& row : q.rows()) out << row << '\n';
        return out.str();
    });

    auto rows = test::list_screen([] {
        auto r = test::sample_list_rows;
        r[4].replace(5, 30, test::padded("The Lantern Guild", 30));
        return r;
    }());
    rows[21] = "Permission denied: cannot write " + q.race_nm().string();
    rows[22] = "Hit any key to return to system";
    std::ostringstream expected;
    expected << "1\n";
    for (const auto& row : rows) expected << row << '\n';
    EXPECT_EQ(result, expected.str()) << "exit status 1 after the failure stop, over the list with the new name";
    EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(test::sample_names()));
    EXPECT_EQ(test::folder_entries(q.dir.path()), std::vector<std::string>{"RACE.NM"});
}

}  // namespace
