// The executable's command line and its files: bad values are refused before anything runs, files
// it cannot write fail the run, and the profile dump only ever reads.

#include "app/executable_run.h"
#include "platform/store/prefs_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fw {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::RunExecutable;

// Gives each test its own temporary folder, removed afterwards with all it holds. Run overwrites
// out.txt and err.txt there, so Output and Errors speak of the latest run alone and must be read
// before the next one.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X's in place, so it needs a writable string,
        // and root_ can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "fw_command_line_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports a failed deletion here instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    int Run(const std::string& args, const fs::path& dataDir) {
        return RunExecutable(args, dataDir, root_ / "out.txt", root_ / "err.txt");
    }
    std::string Errors() const { return ReadText(root_ / "err.txt"); }
    std::string Output() const { return ReadText(root_ / "out.txt"); }

    fs::path root_;
};

TEST_F(CommandLineTest, EmptyAndMalformedValuesAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::string args;
        std::string error;
    };
    // The arguments pass through a shell, where \"\" arrives as an empty argument. In the first
    // case RunExecutable appends a second, good --data-dir, and the empty one must still be
    // refused. The seconds 0x10, inf, " 5" and 1e3 are all forms strtod would accept, so they pin
    // a stricter reading.
    const std::vector<Case> cases{
        {"--headless --scene Main --seconds 1 --data-dir \"\"", "--data-dir needs a value"},
        {"--headless --scene Main --seconds \"\"", "--seconds needs a value"},
        {"--headless --scene Main --seconds 0x10", "wants a number of seconds"},
        {"--headless --scene Main --seconds inf", "wants a number of seconds"},
        {"--headless --scene Main --seconds \" 5\"", "wants a number of seconds"},
        {"--headless --scene Main --seconds 1e3", "wants a number of seconds"},
        {"--headless --scene \"\" --seconds 1", "--scene needs a value"},
        {"--headless --scene Main --seconds 1 --script \"\"", "--script needs a value"},
        {"--headless --scene Main --seconds 1 --stats \"\"", "--stats needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path data = root_ / "data";
        // Exit code 2 stands for a refused command line; the tests below expect 1 where a
        // well-formed command fails.
        EXPECT_EQ(Run(c.args, data), 2);
        EXPECT_NE(Errors().find(c.error), std::string::npos) << Errors();
        // The test itself never creates this folder, so finding it would mean the run had got as
        // far as its profile.
        EXPECT_FALSE(fs::exists(data)) << "nothing may run on a bad command line";
    }
}

TEST_F(CommandLineTest, ScriptsThatAreNotPlainFilesOrTooLargeAreRefusedAtOnce) {
    const fs::path fifo = root_ / "script.fifo";
    // A plain open of a FIFO for reading waits for a writer, and none comes here: the script's
    // file type has to be checked first or the test hangs.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = root_ / "large.txt";
    std::ofstream(large).put('#');
    // 65 << 20 is 68,157,440 bytes, one MiB over the limit of 67,108,864. resize_file needs an
    // existing file, which the line above creates and closes.
    fs::resize_file(large, 65u << 20);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/dev/zero", "not a regular file"},
        {fifo.string(), "not a regular file"},
        {root_.string(), "is a folder"},
        {large.string(), "larger than 64 MiB"},
    };
    for (const auto& [script, error] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(
            Run("--headless --scene Main --seconds 1 --script \"" + script + "\"", root_ / "data"),
            2);
        EXPECT_NE(Errors().find(error), std::string::npos) << Errors();
    }
}

TEST_F(CommandLineTest, OutputFilesThatCannotBeWrittenFailTheRun) {
    const fs::path data = root_ / "data";
    for (const std::string flag : {"--stats", "--dump-scene", "--screenshot"}) {
        SCOPED_TRACE(flag);
        // /dev/full opens normally and fails each write for lack of space, while the screenshot's
        // missing folder already fails the opening.
        const std::string target =
            flag == "--screenshot" ? (root_ / "no-such-folder" / "shot.png").string() : "/dev/full";
        EXPECT_EQ(
            Run("--headless --scene Main --seconds 0.2 " + flag + " \"" + target + "\"", data), 1);
        EXPECT_NE(Errors().find("could not write"), std::string::npos) << Errors();
    }
}

TEST_F(CommandLineTest, ProfileDumpOnAMissingFolderFailsAndCreatesNothing) {
    const fs::path data = root_ / "nowhere";
    EXPECT_EQ(Run("profile dump", data), 1);
    EXPECT_NE(Errors().find("no profile"), std::string::npos) << Errors();
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(CommandLineTest, ProfileDumpShowsATextWithBytesThatAreNotUtf8AndChangesNoFile) {
    // The inner block closes the database before its files are first read, so that its own closing
    // writes can't count as changes made by the dump.
    const fs::path data = root_ / "data";
    {
        auto db = platform::ProfileDatabase::Open(data);
        // 0xFF occurs nowhere in UTF-8.
        db->WritePlain("rp1lsadl", std::string("Gu\xff"
                                               "st"));
        // 0xC3 opens a two-byte sequence, but the "o" after it (0x6F) is no continuation byte, so
        // this text is malformed too.
        db->WriteObscured("knyasad3kkkg", std::string("Li\xc3"
                                                      "on"));
    }
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& entry : fs::directory_iterator(data))
        before.emplace_back(entry.path().filename().string(), ReadText(entry.path()));
    // Directory order is unspecified, so both lists are sorted by name before they are compared.
    std::sort(before.begin(), before.end());

    // A failed run stops the test here, since its output might not parse as JSON below.
    ASSERT_EQ(Run("profile dump", data), 0) << Errors();
    const auto dump = nlohmann::json::parse(Output());
    // The bad byte comes out as four plain characters, a backslash and then xFF, which keeps the
    // dump valid JSON.
    EXPECT_EQ(dump["properties"]["Player"], "Gu\\xFFst");
    EXPECT_EQ(dump["properties"]["CurrentCity"], "Li\\xC3on");

    std::vector<std::pair<std::string, std::string>> after;
    for (const auto& entry : fs::directory_iterator(data))
        after.emplace_back(entry.path().filename().string(), ReadText(entry.path()));
    std::sort(after.begin(), after.end());
    // Comparing names with contents catches a file added, removed or rewritten.
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace fw
