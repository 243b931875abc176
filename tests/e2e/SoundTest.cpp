// Sound through the binary, as a script hears it with `sounds`: the music of
// each screen across the menu, the HUD and the level list (after a win too),
// the click of a button, and the same record in a window on the sound device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"

using nlohmann::json;
using testsupport::LevelScript;

namespace {

constexpr const char* kLoading = "wait 7.2\n";  // the loading bar fills in 7 s

class Sound : public testsupport::GameScriptTest {
protected:
    // The music lines of every `sounds` answer, in order.
    static std::vector<json> Music(const std::vector<json>& answers) {
        std::vector<json> music;
        for (const json& a : All(answers, "sounds"))
            for (const json& s : a["sounds"])
                if (s["channel"] == "music") music.push_back(s);
        return music;
    }
    static std::string Line(const json& s) {
        return s["event"].get<std::string>() + " " + s["clip"].get<std::string>();
    }
};

// A new player wins level 1, takes the win popup's level-list button, then
// goes back to the menu. The win's close of the HUD stops the music; the list's
// track starts while that stop still fades out, and must keep playing, and so
// must the menu's after it.
TEST_F(Sound, AfterAWinTheListsAndTheMenusTracksKeepPlaying) {
    const std::string script = std::string(kLoading) + LevelScript(1) +
                               "wait 1.6\nsounds\ntap @win.selectlevel\nwait 4\nsounds\nstate\n"
                               "tap @list.back\nwait 4\nsounds\nstate\nlog\n";
    auto a = Answers(script);
    EXPECT_TRUE(Open(Nth(a, "state", 0), "SelectLevel")) << Nth(a, "state", 0);
    EXPECT_TRUE(Open(Nth(a, "state", 1), "MainMenu")) << Nth(a, "state", 1);

    // What the list and the menu played, after the win popup was up.
    const json list = Nth(a, "sounds", 1), menu = Nth(a, "sounds", 2);
    auto musicOf = [](const json& answer) {
        std::vector<std::string> lines;
        for (const json& s : answer["sounds"])
            if (s["channel"] == "music") lines.push_back(Line(s));
        return lines;
    };
    EXPECT_EQ(musicOf(list), (std::vector<std::string>{"start Music/select_level_1"})) << list;
    // The list's track cross-fades into the menu's, which then plays on.
    EXPECT_EQ(musicOf(menu), (std::vector<std::string>{"stop Music/select_level_1", "start Music/main_menu_1"}))
        << menu;
    const json log = Nth(a, "log", 0);
    for (const json& l : log["lines"]) EXPECT_NE(l["level"], "error") << l;
}

// Menu, HUD, level list, menu: each change cross-fades, so the old track
// stops and the new one starts together, silent, at the fade's midpoint.
// Every button press is heard as a click on the effect channel.
TEST_F(Sound, EachScreenCrossFadesIntoItsOwnTrack) {
    const std::string script = "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 2\nrestart\n" +
                               std::string(kLoading) + "sounds\ntap @menu.play\nwait 3\ntap @hud.selectlevel\n" +
                               "wait 3\ntap @list.back\nwait 3\nsounds\n";
    auto a = Answers(script);
    const json first = Nth(a, "sounds", 0);
    ASSERT_FALSE(first["sounds"].empty()) << first;
    const json menuStart = Music(a).front();
    EXPECT_EQ(Line(menuStart), "start Music/main_menu_1");
    EXPECT_TRUE(menuStart["loop"]);
    EXPECT_FLOAT_EQ(menuStart["volume"].get<float>(), 1) << "the first track starts at once";

    const json changes = Nth(a, "sounds", 1);
    std::vector<json> music;
    int clicks = 0;
    for (const json& s : changes["sounds"]) {
        if (s["channel"] == "music") music.push_back(s);
        if (s["clip"] == "Sounds/button_click") {
            ++clicks;
            EXPECT_EQ(s["channel"], "effect") << s;
            EXPECT_EQ(s["event"], "start") << s;
            EXPECT_FALSE(s["loop"]) << s;
        }
    }
    EXPECT_EQ(clicks, 3) << changes;
    ASSERT_EQ(music.size(), 6u) << changes;
    const char* expected[] = {"stop Music/main_menu_1",     "start Music/gameplay_",     "stop Music/gameplay_",
                              "start Music/select_level_1", "stop Music/select_level_1", "start Music/main_menu_1"};
    for (std::size_t i = 0; i < music.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Line(music[i]).rfind(expected[i], 0), 0u) << music[i];
        if (i % 2 == 1) {
            EXPECT_DOUBLE_EQ(music[i]["at"].get<double>(), music[i - 1]["at"].get<double>()) << "at the midpoint";
            EXPECT_FLOAT_EQ(music[i]["volume"].get<float>(), 0) << "fading in from silence";
        }
    }
    // `at` is game time: the first change comes a second after the play button.
    EXPECT_GT(music[0]["at"].get<double>(), 8.0);
    EXPECT_LT(music[0]["at"].get<double>(), music[2]["at"].get<double>());
}

TEST_F(Sound, TheCommandTakesNoArgumentsAndAnswersOnlyWhatIsNew) {
    auto a = Answers("frames 1\nsounds\nsounds\nsounds now\n", {}, true);
    const auto sounds = All(a, "sounds");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_TRUE(sounds[1]["ok"]);
    EXPECT_TRUE(sounds[1]["sounds"].empty()) << "the first answer took everything";
    EXPECT_FALSE(sounds[2]["ok"]);
    EXPECT_EQ(sounds[2]["error"], "sounds takes no arguments");
}

// In a window the device plays (SDL's dummy driver stands in for a sound
// card), and `sounds` reads the same record from it.
TEST_F(Sound, AWindowOnTheSoundDeviceKeepsTheSameRecord) {
    const char* xvfb = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no xvfb-run on this machine";
    // The X and GL libraries keep memory to the end of the process; that is theirs, not ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string res = dataDir + "/res";
    std::filesystem::create_directories(res + "/Scenes");
    std::ofstream(res + "/Scenes/Game.json") << R"({ "name": "Game", "children": [
        { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
        { "name": "Music", "components": [
            { "type": "AudioSource", "clip": "Sounds/music", "loop": true, "volume": 0.5, "channel": "music" } ] } ] })";
    auto r = testsupport::RunProcess({xvfb, "-a", TAPSTORY_BINARY, "--script", "-", "--data-dir", dataDir + "/data",
                                      "--resources", res, "--resources", TAPSTORY_TEST_FIXTURES},
                                     "frames 2\nsounds\nlog\nquit\n");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out << r.err;
    for (const json& l : lines[2]["lines"])
        if (l["text"].get<std::string>().rfind("Sound is off", 0) == 0) GTEST_SKIP() << "no audio device: " << l;
    ASSERT_EQ(lines[1]["sounds"].size(), 1u) << lines[1];
    const json s = lines[1]["sounds"][0];
    EXPECT_EQ(Line(s), "start Sounds/music");
    EXPECT_EQ(s["channel"], "music");
    EXPECT_TRUE(s["loop"]);
    EXPECT_FLOAT_EQ(s["volume"].get<float>(), 0.5f);
}

}  // namespace
