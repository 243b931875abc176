// The system's opener as the game starts it: the real spawn, with a stand-in
// `xdg-open` first on the PATH that records the arguments it was given. An
// address full of shell syntax arrives as one argument, letter for letter, and
// nothing in it is run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/Application.h"
#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;

TEST(OpenerWithoutShell, AnAddressReachesTheOpenerAsOneUntouchedArgument) {
    const fs::path dir = testsupport::MakeTempDir("tapstory-opener");
    const fs::path record = dir / "args.txt";
    {
        std::ofstream fake(dir / "xdg-open");
        fake << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << record.string() << ".tmp'\n"
             << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    engine::Application::SetOpener(nullptr);  // the real spawn

    const std::string url = "https://example.com/a;touch${IFS}" + (dir / "pwned").string() +
                            "$(touch${IFS}" + (dir / "pwned2").string() + ")`id`&x=|y'\"";
    ASSERT_TRUE(engine::Application::IsOpenableUrl(url)) << "the address is a valid one";
    EXPECT_TRUE(engine::Application::OpenUrl(url));
    const bool started = testsupport::WaitUntil([&] { return fs::exists(record); });
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started) << "the opener was not started";
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "[" + url + "]\n") << "one argument, exactly the address";
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned2"));
    fs::remove_all(dir);
}
