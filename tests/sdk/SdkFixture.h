#pragma once
// A running engine with the simulated services of one run, on a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Reachability.h"
#include "sdk/Services.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace testsupport {

class SdkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = MakeTempDir("tapstory-sdk");
        engine::Reachability::SetOverride(true);
    }
    void TearDown() override {
        services.reset();
        EngineTest::TearDown();
        engine::Reachability::SetOverride(std::nullopt);
        std::filesystem::remove_all(dir);
    }
    sdk::Services& Make(const sdk::Settings& settings = sdk::Settings::Defaults()) {
        services = std::make_unique<sdk::Services>(*engine_, settings, controls, dir);
        return *services;
    }
    // Steps frames until `done` holds, at most `seconds` of game time; whether it came.
    bool Until(const std::function<bool()>& done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }

    // The same, for work on real threads (HTTP): frames are spaced out in wall-clock time.
    bool UntilWallClock(const std::function<bool()>& done) { return testsupport::WaitUntil(done, [this] { Frame(); }); }

    std::string dir;
    std::shared_ptr<sdk::Controls> controls = std::make_shared<sdk::Controls>();
    std::unique_ptr<sdk::Services> services;
};

// Lines written from any thread, with whether each came on the main thread.
class Calls {
public:
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        onMain_.push_back(std::this_thread::get_id() == main_);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    bool AnyOnMain() const {
        std::lock_guard lock(mutex_);
        for (bool b : onMain_)
            if (b) return true;
        return false;
    }
    bool AllOnMain() const {
        std::lock_guard lock(mutex_);
        for (bool b : onMain_)
            if (!b) return false;
        return true;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
        onMain_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::thread::id main_ = std::this_thread::get_id();
    std::vector<std::string> lines_;
    std::vector<bool> onMain_;
};

}  // namespace testsupport
