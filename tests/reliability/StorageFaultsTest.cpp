// A disk that refuses the game's writes, against the real binary: a full file
// system (a small tmpfs), a file-size limit (ulimit -f), a store file or data
// folder the game may not write (another owner, a read-only mount). A change
// that did not reach the file is never reported as saved: its command answers
// "ok": false naming the key, the game shows the storage notice while changes
// wait, they land in order once there is space, and quitting with changes
// still waiting names them and exits 1. A store that is intact but cannot be
// written is left as it is and the game stops with exit 2, saying why.
//
// The mounts are made in a mount namespace of this test's own process, so they
// vanish with it; without the rights for that (not root) those cases skip.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/BinaryFixture.h"
#include "tests/support/Interactive.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class StorageFaults : public testsupport::BinaryTest {
protected:
    void TearDown() override {
        for (const std::string& m : mounts_) umount2(m.c_str(), MNT_DETACH);
        if (!disk.empty()) fs::remove_all(disk);
        BinaryTest::TearDown();
    }
    // A tmpfs of `kilobytes` at a fresh folder (its options: "ro" for a read-only one), or "" without the rights.
    std::string Mount(int kilobytes, const std::string& options = "") {
        if (!privateMounts_) {
            if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "";
            privateMounts_ = true;
        }
        disk = testsupport::MakeTempDir("tapstory-disk");
        const std::string data = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (mount("tmpfs", disk.c_str(), "tmpfs", options == "ro" ? MS_RDONLY : 0, data.c_str()) != 0) return "";
        mounts_.push_back(disk);
        return disk;
    }
    // Fills the file system that holds `dir` to the last byte.
    static void Fill(const std::string& dir) {
        std::ofstream f(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (f.write(block.data(), block.size())) {
        }
        f.close();
        // Whatever is left, smaller than a block.
        std::ofstream rest(dir + "/filler2", std::ios::binary);
        while (rest.put('f')) rest.flush();
    }
    std::vector<std::string> Game(const std::string& data) {
        return {TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", data};
    }
    static bool Has(const json& answer, const std::string& part) {
        return answer.value("error", "").find(part) != std::string::npos;
    }

    std::string disk;

private:
    bool privateMounts_ = false;
    std::vector<std::string> mounts_;
};

TEST_F(StorageFaults, AFullDiskKeepsChangesPendingInOrderUntilThereIsSpace) {
    const std::string root = Mount(512);
    if (root.empty()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string data = root + "/data";
    {
        auto seed = testsupport::RunProcess(Game(data), "setpref FirstOpenKey int 0\nsetpref CoinKey int 5\nquit\n");
        ASSERT_EQ(seed.exitCode, 0) << seed.err;
    }
    Fill(root);
    testsupport::Interactive game(Game(data));
    const json refused[] = {game.Ask("setpref CoinKey int 7"), game.Ask("setpref HintKey int 3"),
                            game.Ask("setpref CoinKey int 9"), game.Ask("delpref FirstOpenKey")};
    const char* keys[] = {"'CoinKey'", "'HintKey'", "'CoinKey'", "'FirstOpenKey'"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(refused[i]["ok"], false) << refused[i].dump();
        EXPECT_TRUE(Has(refused[i], keys[i])) << "the error names the key: " << refused[i].dump();
    }
    EXPECT_EQ(game.Ask("frames 1")["ok"], true) << "a command that writes nothing is not failed by the ones before";
    EXPECT_EQ(game.Ask("get @storagefull")["active"], true) << "the notice shows while changes wait";
    // A screenshot that does not fit leaves nothing behind.
    const json shot = game.Ask("screenshot " + root + "/shot.png");
    EXPECT_EQ(shot["ok"], false) << shot.dump();
    for (const auto& e : fs::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().find("shot"), std::string::npos) << "left: " << e.path();

    fs::remove(root + "/filler");
    fs::remove(root + "/filler2");
    // Tried again about once a second: within two seconds of play they land.
    EXPECT_EQ(game.Ask("wait 2")["ok"], true);
    EXPECT_EQ(game.Ask("get @storagefull")["active"], false) << "the notice goes once they landed";
    EXPECT_EQ(game.Ask("setpref SkipKey int 2")["ok"], true);
    EXPECT_EQ(game.Quit(), 1) << "the run had failed commands";

    auto after = testsupport::RunProcess(Game(data), "prefs\nquit\n");
    ASSERT_EQ(after.exitCode, 0) << after.err;
    const json values = testsupport::JsonLines(after.out).at(0)["values"];
    EXPECT_EQ(values["CoinKey"]["value"], 9) << "the latest of the pending changes";
    EXPECT_EQ(values["HintKey"]["value"], 3);
    EXPECT_EQ(values["SkipKey"]["value"], 2);
    EXPECT_FALSE(values.contains("FirstOpenKey")) << "a pending delete lands too";
}

TEST_F(StorageFaults, QuittingWithChangesPendingNamesThemAndExitsOne) {
    const std::string root = Mount(512);
    if (root.empty()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string data = root + "/data";
    ASSERT_EQ(testsupport::RunProcess(Game(data), "setpref FirstOpenKey int 0\nquit\n").exitCode, 0);
    Fill(root);
    auto r = testsupport::RunProcess(Game(data), "setpref CoinKey int 50\nsetpref LastLevelKey int 2\nrestart\nquit\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[2]["ok"], false) << "a restart that loses changes says so";
    for (const char* key : {"'CoinKey'", "'LastLevelKey'"}) {
        EXPECT_TRUE(Has(lines[2], key)) << lines[2].dump();
        EXPECT_NE(r.err.find(key), std::string::npos) << "an error line names the lost key: " << r.err;
    }
}

// Past the size a process may write (ulimit -f) the game is not killed: the write fails as on a full disk.
TEST_F(StorageFaults, AFileSizeLimitFailsTheWriteAndDoesNotKillTheGame) {
    if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit";
    ASSERT_EQ(Run("setpref FirstOpenKey int 0\nquit\n").exitCode, 0);
    std::vector<std::string> argv = {"/usr/bin/prlimit", "--fsize=65536", "--"};
    for (const std::string& a : Game(dataDir)) argv.push_back(a);
    std::string script;
    const std::string text(3000, 't');
    for (int i = 0; i < 60; ++i) script += "setpref Note" + std::to_string(i) + " string " + text + "\n";
    auto r = testsupport::RunProcess(argv, script + "quit\n");
    EXPECT_EQ(r.signal, 0) << "killed by a signal";
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 61u) << r.out;
    std::vector<int> answered;
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
        if (lines[i]["ok"] == true) {
            answered.push_back(i);
        } else {
            ++failed;
            EXPECT_TRUE(Has(lines[i], "'Note" + std::to_string(i) + "'")) << lines[i].dump();
        }
    }
    EXPECT_GT(failed, 0) << "the limit was reached";
    // What answered ok is there after a start without the limit.
    auto after = Run("prefs\nquit\n");
    const json values = testsupport::JsonLines(after.out).at(0)["values"];
    for (int i : answered) EXPECT_TRUE(values.contains("Note" + std::to_string(i))) << i;
}

// An intact store the game may not write is no damaged store: it stays as it is, and the game says why.
TEST_F(StorageFaults, AStoreThatCannotBeWrittenIsLeftAsItIsAndTheGameStops) {
    if (!fs::exists("/usr/bin/setpriv") || geteuid() != 0)
        GTEST_SKIP() << "needs root and setpriv to play another user";
    ASSERT_EQ(Run("setpref CoinKey int 120\nquit\n").exitCode, 0);
    const fs::path store = fs::path(dataDir) / "store.sqlite";
    const std::string before = testsupport::ReadFile(store.string());
    fs::permissions(dataDir, fs::perms::all);
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(fs::path(dataDir) / "store.lock", fs::perms::all);
    const std::string readOnlyMount = Mount(256, "ro");
    struct Case {
        const char* name;
        std::string dir;
        std::vector<std::string> errorHas;
    };
    std::vector<Case> cases = {
        // Mode 444 and another owner: the unprivileged player may read it, not write it.
        {"a store file of another owner, mode 444", dataDir, {store.string(), "read-only", "Permission denied"}},
    };
    if (!readOnlyMount.empty())
        cases.push_back({"a data folder on a read-only disk", readOnlyMount, {"Read-only file system"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const std::string& a : Game(c.dir)) argv.push_back(a);
        auto r = testsupport::RunProcess(argv, "state\nquit\n");
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(r.out.empty()) << "no command ran: " << r.out;
        for (const std::string& part : c.errorHas)
            EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
    }
    EXPECT_EQ(testsupport::ReadFile(store.string()), before) << "the store file is untouched";
    for (const auto& e : fs::directory_iterator(dataDir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "nothing was moved aside";
    fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
    auto r = Run("state\nquit\n");
    EXPECT_EQ(testsupport::JsonLines(r.out).at(0)["coins"], 120) << "the progress is all there once it may be written";
}

TEST_F(StorageFaults, AScreenshotIsRefusedATargetThatIsNoRegularFile) {
    for (const char* target : {"/dev/full", "/dev/null", "/proc/self/status", "/tmp"}) {
        SCOPED_TRACE(target);
        auto r = Run(std::string("screenshot ") + target + "\nquit\n");
        EXPECT_EQ(r.exitCode, 1);
        const auto lines = testsupport::JsonLines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0]["ok"], false);
        EXPECT_TRUE(Has(lines[0], target)) << lines[0].dump();
    }
}

}  // namespace
