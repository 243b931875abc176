/*
 * Turns the words of a script command into pointer events, or into a JSON description of an
 * object. A handler first resolves its targets to screen pixels and fails before feeding anything
 * if the words are wrong. Otherwise it queues steps in the result's frames: feed the finger, let a
 * frame pass, read back what is pressed. Pinch differs: it hands its whole gesture to the engine
 * at once and queues just the wait.
 */
#include "app/InputCommands.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Pinch.h"
#include "engine/input/ScreenPoints.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointerEvents.h"

namespace app {
using Json = nlohmann::ordered_json;

namespace {

// A static inside the function is built on first use, so a provider may be added from another
// file's static initialiser, whatever order those run in.
std::vector<GetFieldProvider>& GetProviders() {
    static std::vector<GetFieldProvider> list;
    return list;
}

// The whole word has to be a number: 12px stops strtod at the p and is refused, 1e3 gives 1000.
// strtod also reads inf and nan and turns an overflow into infinity, which isfinite rejects.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

constexpr const char* kTargetHelp = "a target is @id, a path of object names, or X Y in screen pixels";

// `@id`, or a path of names from a scene root. A path that no root starts
// also matches an object whose path ends with it (a level placed under a holder).
engine::SceneObject* FindObject(engine::Scene& scene, const std::string& target) {
    if (target.size() > 1 && target[0] == '@') return scene.FindById(target.substr(1));
    if (engine::SceneObject* o = scene.Find(target)) return o;
    engine::SceneObject* found = nullptr;
    // The slash makes the match begin at a whole name: Button finds Holder/Button but not
    // Holder/BigButton.
    const std::string suffix = "/" + target;
    scene.ForEachObject([&](engine::SceneObject& o) {
        const std::string p = o.Path();
        if (p.size() > suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) found = &o;
        return found == nullptr;
    });
    return found;
}

// object is null for a point. screen keeps its default when an object has no screen position and
// the caller accepts that.
struct Target {
    std::string text;
    engine::SceneObject* object = nullptr;
    engine::Vec2 screen;
};

// A finger lands on or near the screen: a point further than ten screen sizes
// from it is a mistake in the script (and would not fit the input's floats).
bool NearTheScreen(double x, double y) {
    // Allows ten sizes on either side of the screen itself: at a width of 1080, x runs from -10800
    // to 11880.
    const double w = engine::Screen::width(), h = engine::Screen::height();
    return x >= -10 * w && x <= 11 * w && y >= -10 * h && y <= 11 * h;
}

// Reads the target at words[i] (one word, or two numbers) and moves i past it.
std::optional<Target> ReadTarget(GameApp& app, const std::vector<std::string>& words, std::size_t& i,
                                 std::string& error, bool mustBeActive = true) {
    if (i >= words.size()) {
        error = std::string("missing target: ") + kTargetHelp;
        return std::nullopt;
    }
    double x = 0, y = 0;
    // Numbers are tried first, so an object named 7 cannot be reached by that name alone; it takes
    // its @id or a longer path such as Holder/7.
    if (ParseNumber(words[i], x)) {
        if (i + 1 >= words.size() || !ParseNumber(words[i + 1], y)) {
            error = "'" + words[i] + "' needs a second number: " + kTargetHelp;
            return std::nullopt;
        }
        if (!NearTheScreen(x, y)) {
            error = "the point " + words[i] + " " + words[i + 1] + " is further than ten screen sizes from the screen";
            return std::nullopt;
        }
        Target t{words[i] + " " + words[i + 1], nullptr, {static_cast<float>(x), static_cast<float>(y)}};
        i += 2;
        return t;
    }
    Target t{words[i], FindObject(app.engine().scene(), words[i]), {}};
    ++i;
    if (!t.object) {
        error = "no object '" + t.text + "'";
        return std::nullopt;
    }
    if (mustBeActive && !t.object->activeInHierarchy()) {
        error = "'" + t.text + "' is not active";
        return std::nullopt;
    }
    // mustBeActive also decides about the screen: with it, a missing position or one far away is
    // an error; without it the target is returned all the same, as Get needs.
    auto p = engine::ScreenPoints::Of(*t.object);
    if (!p && mustBeActive) {
        error = "no main camera to find '" + t.text + "' on the screen";
        return std::nullopt;
    }
    if (p) t.screen = *p;
    if (p && mustBeActive && !NearTheScreen(p->x, p->y)) {
        error = "'" + t.text + "' is further than ten screen sizes from the screen";
        return std::nullopt;
    }
    return t;
}

// An optional trailing duration in seconds.
bool ReadSeconds(const std::vector<std::string>& words, std::size_t i, double fallback, double& out,
                 std::string& error) {
    // i may be at most words.size(), since the error text reads words[i]. With nothing left the
    // fallback stands; otherwise exactly one word must be left. After a failure out can hold a
    // refused value.
    out = fallback;
    if (i == words.size()) return true;
    if (i + 1 == words.size() && ParseNumber(words[i], out) && out >= 0 && out <= 600) return true;
    error = "unexpected '" + words[i] + "' (a duration in seconds, at most one)";
    return false;
}

engine::Input* InputOf(GameApp& app) { return app.engine().GetSystem<engine::Input>(); }

// Rounds to whole fixed steps and gives at least one, so that a duration of 0 still passes a
// frame. If the step were 0.02 s, 0.3 s would be 15 frames.
int FramesFor(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / engine::Engine::kFixedDelta)));
}

Json Point(engine::Vec2 p) { return Json::array({p.x, p.y}); }

CommandResult Answer(engine::Vec2 at) {
    CommandResult r;
    r.fields["screen"] = Point(at);
    return r;
}

CommandResult NoInput() { return CommandResult::Fail("this build has no input state"); }

// The object whose collider the primary finger holds, by path (null for none).
Json Pressed(GameApp& app) {
    auto* p = app.running() ? app.engine().GetSystem<engine::PointerEvents>() : nullptr;
    engine::Collider2D* c = p ? p->pressed() : nullptr;
    return c ? Json(c->gameObject().Path()) : Json();
}

// Queues down, one frame, up, one frame. The frame between them lets the engine see the finger
// held, and the last one lets it see the lift before the command ends.
CommandResult Tap(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    std::string error;
    std::size_t i = 0;
    auto t = ReadTarget(app, a.words, i, error);
    if (!t) return CommandResult::Fail("tap: " + error);
    if (i != a.words.size()) return CommandResult::Fail("tap takes one target");
    const engine::Vec2 at = t->screen;
    CommandResult r = Answer(at);
    r.fields["pressed"] = nullptr;
    r.frames.Do([&app, at](CommandResult&) { InputOf(app)->FeedPointerDown(at); })
        .Frames(1)
        .Do([&app, at](CommandResult& done) {
            // Has to come before FeedPointerUp: it asks what the finger holds while it is still
            // down.
            done.fields["pressed"] = Pressed(app);
            InputOf(app)->FeedPointerUp(at);
        })
        .Frames(1);
    return r;
}

// The first half of Tap: the finger stays down when the command ends, so later move and release
// commands continue the same gesture.
CommandResult Press(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    std::string error;
    std::size_t i = 0;
    auto t = ReadTarget(app, a.words, i, error);
    if (!t) return CommandResult::Fail("press: " + error);
    if (i != a.words.size()) return CommandResult::Fail("press takes one target");
    const engine::Vec2 at = t->screen;
    CommandResult r = Answer(at);
    r.fields["pressed"] = nullptr;
    r.frames.Do([&app, at](CommandResult&) { InputOf(app)->FeedPointerDown(at); })
        .Frames(1)
        .Do([&app](CommandResult& done) { done.fields["pressed"] = Pressed(app); });
    return r;
}

// Does not ask whether a finger is held, and jumps to the target in one step; Drag and Path move
// gradually.
CommandResult Move(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    std::string error;
    std::size_t i = 0;
    auto t = ReadTarget(app, a.words, i, error);
    if (!t) return CommandResult::Fail("move: " + error);
    if (i != a.words.size()) return CommandResult::Fail("move takes one target");
    const engine::Vec2 at = t->screen;
    CommandResult r = Answer(at);
    r.frames.Do([&app, at](CommandResult&) { InputOf(app)->FeedPointerMove(at); }).Frames(1);
    return r;
}

CommandResult Release(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    // Without a target the finger lifts where the pointer is now; with one, it lifts there without
    // a move in between.
    engine::Vec2 at = engine::Input::mousePosition().xy();
    if (!a.words.empty()) {
        std::string error;
        std::size_t i = 0;
        auto t = ReadTarget(app, a.words, i, error);
        if (!t) return CommandResult::Fail("release: " + error);
        if (i != a.words.size()) return CommandResult::Fail("release takes at most one target");
        at = t->screen;
    }
    if (!input->fingerHeld(engine::Input::kMouseFinger)) return CommandResult::Fail("release: nothing is pressed");
    CommandResult r = Answer(at);
    r.frames.Do([&app, at](CommandResult&) { InputOf(app)->FeedPointerUp(at); }).Frames(1);
    return r;
}

// Presses at the first point, moves through the others over `seconds` (each
// stretch gets frames by its length, at least one), releases at the last.
void Stroke(GameApp& app, FrameSteps& steps, const std::vector<engine::Vec2>& points, double seconds) {
    auto feed = [&app](void (engine::Input::*what)(engine::Vec2), engine::Vec2 at) {
        return [&app, what, at](CommandResult&) { (InputOf(app)->*what)(at); };
    };
    steps.Do(feed(&engine::Input::FeedPointerDown, points.front())).Frames(1);
    double total = 0;
    for (std::size_t k = 1; k < points.size(); ++k) total += engine::Vec2::Distance(points[k - 1], points[k]);
    const int frames = FramesFor(seconds);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const double len = engine::Vec2::Distance(points[k - 1], points[k]);
        // Shares the frames out by length: with 20 frames, stretches of 300 and 100 px get 15 and
        // 5. Rounding and the minimum of one can make the sum differ from frames. If all points
        // coincide, total is 0 and the frames are split evenly, which avoids dividing by zero.
        const int n = total > 0 ? std::max(1, static_cast<int>(std::lround(frames * len / total)))
                                : std::max(1, frames / static_cast<int>(points.size() - 1));
        // f starts at 1 because the finger is already at the stretch's start, and ends at n, where
        // the fraction is 1 and the stretch's end is reached.
        for (int f = 1; f <= n; ++f) {
            const engine::Vec2 at = engine::Lerp(points[k - 1], points[k], static_cast<float>(f) / n);
            steps.Do(feed(&engine::Input::FeedPointerMove, at)).Frames(1);
        }
    }
    steps.Do(feed(&engine::Input::FeedPointerUp, points.back())).Frames(1);
}

CommandResult Drag(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    std::string error;
    std::size_t i = 0;
    auto from = ReadTarget(app, a.words, i, error);
    if (!from) return CommandResult::Fail("drag FROM: " + error);
    // Goes on where the first target ended: in drag Button 540 960 0.5 the first call leaves i at
    // 1, this one at 3, and the last word is the duration. Both points are fixed now, so an object
    // that moves during the drag is not followed.
    auto to = ReadTarget(app, a.words, i, error);
    if (!to) return CommandResult::Fail("drag TO: " + error);
    double seconds = 0;
    if (!ReadSeconds(a.words, i, 0.3, seconds, error)) return CommandResult::Fail("drag: " + error);
    CommandResult r;
    Stroke(app, r.frames, {from->screen, to->screen}, seconds);
    r.fields["from"] = Point(from->screen);
    r.fields["to"] = Point(to->screen);
    return r;
}

CommandResult Path(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    std::vector<double> numbers;
    for (const auto& w : a.words) {
        double v = 0;
        if (!ParseNumber(w, v)) return CommandResult::Fail("path takes numbers only, not '" + w + "'");
        numbers.push_back(v);
    }
    double seconds = 0.3;
    // Points come in pairs, so an odd count means the last number is the duration: 0 0 300 0 0.5
    // is two points over half a second. It is removed before the count is checked, so three
    // numbers leave two and fail.
    if (numbers.size() % 2 == 1) {
        seconds = numbers.back();
        numbers.pop_back();
        if (seconds < 0 || seconds > 600) return CommandResult::Fail("path: the duration is 0 to 600 seconds");
    }
    if (numbers.size() < 4) return CommandResult::Fail("path X1 Y1 X2 Y2 ... [S]: at least two points");
    std::vector<engine::Vec2> points;
    for (std::size_t k = 0; k < numbers.size(); k += 2) {
        // Each word gave one number and only the last may have been dropped, so k finds the same
        // value in words and in numbers.
        if (!NearTheScreen(numbers[k], numbers[k + 1]))
            return CommandResult::Fail("path: the point " + a.words[k] + " " + a.words[k + 1] +
                                       " is further than ten screen sizes from the screen");
        points.push_back({static_cast<float>(numbers[k]), static_cast<float>(numbers[k + 1])});
    }
    CommandResult r;
    Stroke(app, r.frames, points, seconds);
    r.fields["points"] = static_cast<int>(points.size());
    return r;
}

// Two fingers 200 px apart around the target, their distance scaled by
// FACTOR over S seconds, then both lift. The first finger lands on the target
// itself one frame ahead, so that the press reaches the target's collider
// whatever its size; the second lands as the first steps aside.
CommandResult Pinch(GameApp& app, const CommandArgs& a) {
    engine::Input* input = InputOf(app);
    if (!input) return NoInput();
    std::string error;
    std::size_t i = 0;
    auto t = ReadTarget(app, a.words, i, error);
    if (!t) return CommandResult::Fail("pinch: " + error);
    double factor = 0;
    if (i >= a.words.size() || !ParseNumber(a.words[i], factor) || factor <= 0 || factor > 100)
        return CommandResult::Fail("pinch TARGET FACTOR [S]: FACTOR is a number above 0");
    double seconds = 0;
    // The test above proved that i is a valid index, so i + 1 is at most words.size(), as
    // ReadSeconds needs.
    if (!ReadSeconds(a.words, i + 1, 0.5, seconds, error)) return CommandResult::Fail("pinch: " + error);
    engine::Pinch pinch;
    pinch.firstFinger = engine::Input::kMouseFinger;
    pinch.secondFinger = pinch.firstFinger + 1;
    pinch.centre = t->screen;
    pinch.factor = static_cast<float>(factor);
    pinch.spreadFrames = FramesFor(seconds);
    engine::FeedPinch(*input, pinch);
    CommandResult r;
    // The gesture has already been fed whole, so the queue merely waits as many frames as it
    // takes.
    r.frames.Frames(pinch.frames());
    r.fields["screen"] = Point(pinch.centre);
    r.fields["distance"] = pinch.finalDistance();
    return r;
}

CommandResult Get(GameApp& app, const CommandArgs& a) {
    if (a.words.size() != 1) return CommandResult::Fail("get TARGET: @id or a path of object names");
    std::string error;
    std::size_t i = 0;
    double unused = 0;
    // With a single word ReadTarget could only ask for a second number, so this gives the clearer
    // message. Past this point a successful target has an object, which the dereference below
    // relies on.
    if (ParseNumber(a.words[0], unused)) return CommandResult::Fail("get describes an object, not a point");
    // An inactive object is described too: `active` says so.
    auto t = ReadTarget(app, a.words, i, error, /*mustBeActive=*/false);
    if (!t) return CommandResult::Fail("get: " + error);
    const engine::SceneObject& o = *t->object;
    CommandResult r;
    Json& f = r.fields;
    f["name"] = o.name();
    f["path"] = o.Path();
    f["id"] = o.id().empty() ? Json() : Json(o.id());
    f["active"] = o.activeInHierarchy();
    auto screen = engine::ScreenPoints::Of(o);
    f["screen"] = screen ? Point(*screen) : Json();
    const engine::Vec3 w = o.transform().position();
    f["world"] = Json::array({w.x, w.y, w.z});
    const engine::Vec3 s = o.transform().lossyScale();
    f["scale"] = Json::array({s.x, s.y, s.z});
    // Providers run last, in the order they were added, and write into the same answer, so one
    // that reuses a name from above can replace that field.
    for (auto& provide : GetProviders()) provide(o, f);
    return r;
}

[[maybe_unused]] const bool registered = [] {
    Automation::RegisterEverywhere("tap", Tap);
    Automation::RegisterEverywhere("press", Press);
    Automation::RegisterEverywhere("move", Move);
    Automation::RegisterEverywhere("release", Release);
    Automation::RegisterEverywhere("drag", Drag);
    Automation::RegisterEverywhere("path", Path);
    Automation::RegisterEverywhere("pinch", Pinch);
    Automation::RegisterEverywhere("get", Get);
    return true;
}();

}  // namespace

void AddGetFieldProvider(GetFieldProvider provider) { GetProviders().push_back(std::move(provider)); }

}  // namespace app
