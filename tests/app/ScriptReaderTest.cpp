// The script reader: lines from a pipe as they come, without ever holding up
// the caller, and a file's lines back to back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ScriptReader.h"
#include "tests/support/Process.h"

using app::ScriptReader;

namespace {

// Takes until something other than NotYet comes, with a generous deadline.
ScriptReader::Next TakeWhenReady(ScriptReader& reader, std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const auto next = reader.Take(line);
        if (next != ScriptReader::Next::NotYet || std::chrono::steady_clock::now() > deadline) return next;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Write(int fd, const std::string& s) { ASSERT_EQ(write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

}  // namespace

TEST(ScriptReader, APipeGivesWholeLinesAsTheyArriveAndNeverBlocks) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ScriptReader reader(p[0]);
    std::string line;
    EXPECT_EQ(reader.Take(line), ScriptReader::Next::NotYet) << "nothing written yet: the caller goes on";

    Write(p[1], "wait 1\r\nsta");
    ASSERT_EQ(TakeWhenReady(reader, line), ScriptReader::Next::Line);
    EXPECT_EQ(line, "wait 1\r") << "the line as written; the driver drops the carriage return";
    // Half a line is not a line.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reader.Take(line), ScriptReader::Next::NotYet);

    Write(p[1], "te\n\nquit");
    ASSERT_EQ(TakeWhenReady(reader, line), ScriptReader::Next::Line);
    EXPECT_EQ(line, "state");
    ASSERT_EQ(TakeWhenReady(reader, line), ScriptReader::Next::Line);
    EXPECT_EQ(line, "");
    close(p[1]);
    // A last line without its newline still counts, then the script has ended.
    ASSERT_EQ(TakeWhenReady(reader, line), ScriptReader::Next::Line);
    EXPECT_EQ(line, "quit");
    EXPECT_EQ(TakeWhenReady(reader, line), ScriptReader::Next::Ended);
    EXPECT_EQ(reader.Take(line), ScriptReader::Next::Ended);
}

TEST(ScriptReader, StopsWhileTheWriterStillHoldsThePipeOpen) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    {
        ScriptReader reader(p[0]);
        Write(p[1], "frames 1\n");
        std::string line;
        ASSERT_EQ(TakeWhenReady(reader, line), ScriptReader::Next::Line);
    }  // the quit came: the reader goes although more might follow
    // The reader closed its end: writing now finds no reader.
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(write(p[1], "x\n", 2), -1);
    close(p[1]);
}

TEST(ScriptReader, AFileReadsBackToBackWithoutANotYet) {
    const std::string dir = testsupport::MakeTempDir("tapstory-script");
    const std::string path = dir + "/s.play";
    {
        std::ofstream f(path);
        for (int i = 0; i < 2000; ++i) f << "frames " << i << "\n";
    }
    ScriptReader reader(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string line;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(reader.Take(line), ScriptReader::Next::Line) << "line " << i;
        ASSERT_EQ(line, "frames " + std::to_string(i));
    }
    EXPECT_EQ(reader.Take(line), ScriptReader::Next::Ended);
    std::filesystem::remove_all(dir);
}
