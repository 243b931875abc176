// What the game does with values from outside, checked where a change could
// quietly undo it: it writes nothing outside its data folder, and nothing in
// the sources hands a text to a shell.
#include <gtest/gtest.h>

#include <cctype>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/BinaryFixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) files.push_back(fs::relative(e.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// A session that reaches every writer there is today: the store, restarts, the simulated
// services' logs, ad videos, remote values, the clock, a level won.
TEST(Security, ASessionWritesOnlyInsideItsDataFolder) {
    const fs::path root = testsupport::MakeTempDir("tapstory-sandbox");
    const fs::path home = root / "home", xdg = root / "xdg", tmp = root / "tmp", cwd = root / "cwd",
                   data = root / "data";
    for (const auto& d : {home, xdg, tmp, cwd, data}) fs::create_directories(d);
    std::ifstream level(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_1.play");
    std::stringstream play;
    play << level.rdbuf();
    const std::string script = "setpref CoinKey int 5\nads reward 2\nremote ad_timeout 12\nnetwork off\nnetwork on\n"
                               "clock +3600\nwait 3\n" + play.str() + "events\nrestart\nwait 2\nprefs\nquit\n";
    // The child runs in `cwd` with every usual place to write pointed into the sandbox.
    const std::string command = "cd '" + cwd.string() + "' && HOME='" + home.string() + "' XDG_DATA_HOME='" +
                                xdg.string() + "' XDG_CACHE_HOME='" + (home / ".cache").string() + "' TMPDIR='" +
                                tmp.string() + "' exec '" + TAPSTORY_BINARY + "' --headless --script - --data-dir '" +
                                data.string() + "' --level 1";
    auto r = testsupport::RunProcess({"/bin/sh", "-c", command}, script);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    for (const auto& d : {home, xdg, tmp, cwd}) EXPECT_TRUE(FilesUnder(d).empty()) << d << " was written to";
    const auto written = FilesUnder(data);
    EXPECT_NE(std::find(written.begin(), written.end(), "store.sqlite"), written.end());
    fs::remove_all(root);
}

namespace {

// A call of the C library's shell runners (std::system too), or a shell named
// outright. Written out by hand: std::regex trips GCC 12's uninitialised-use
// warning in the sanitizer build.
bool RunsAShell(const std::string& code) {
    if (code.find("/bin/sh") != std::string::npos) return true;
    for (std::size_t at = code.find("\"sh\","); at != std::string::npos; at = code.find("\"sh\",", at + 1)) {
        const std::size_t next = code.find_first_not_of(" \t", at + 5);
        if (next != std::string::npos && code.compare(next, 4, "\"-c\"") == 0) return true;
    }
    for (const char* name : {"system", "popen", "execl", "execlp", "execle", "wordexp"}) {
        const std::string n(name);
        for (std::size_t at = code.find(n); at != std::string::npos; at = code.find(n, at + 1)) {
            const bool startsWord = at == 0 || !(std::isalnum(static_cast<unsigned char>(code[at - 1])) ||
                                                 code[at - 1] == '_' || code[at - 1] == '.');
            const std::size_t next = code.find_first_not_of(" \t", at + n.size());
            if (startsWord && next != std::string::npos && code[next] == '(') return true;
        }
    }
    return false;
}

}  // namespace

// Outside text reaches a program only as one argument of posix_spawn; no shell ever parses it.
TEST(Security, NoSourceRunsAShell) {
    // Comments aside.
    std::vector<std::string> offenders;
    for (const char* folder : {"engine", "sdk", "game", "app"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(TAPSTORY_SOURCE_DIR) / folder)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                const auto first = line.find_first_not_of(" \t");
                if (first != std::string::npos && (line.compare(first, 2, "//") == 0 || line[first] == '*')) continue;
                if (RunsAShell(line.substr(0, line.find("//"))))
                    offenders.push_back(fs::relative(e.path(), TAPSTORY_SOURCE_DIR).string() + ":" + std::to_string(n) +
                                        ": " + line);
            }
        }
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string s;
        for (const auto& o : offenders) s += o + "\n";
        return s;
    }();
}

}  // namespace
