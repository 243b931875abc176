/*
 * Gives a test a running game with simulated outside services, which it steers and watches through
 * a shared control object and the log. A test changes the settings or controls first and then
 * calls Start(), because the services are built from both at that point. The three raw pointers
 * stay null until Start() has run. From there Until() runs frames until a condition holds or its
 * time is up.
 */
#pragma once
// The services manager over the simulated services of a run, on a fresh store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/Reachability.h"
#include "game/ads/AdsManager.h"
#include "game/services/ServicesManager.h"
#include "sdk/Services.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

class ServicesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Reachability::SetOverride(true);
        settings = sdk::Settings::Defaults();
    }
    void TearDown() override {
        GameTest::TearDown();
        // These overrides are static, so the next test would inherit them if they were not put
        // back here.
        engine::Reachability::SetOverride(std::nullopt);
        engine::DeviceClock::UseSystemClock();
    }
    // Installs the services with `settings` and makes the ad manager and the services manager.
    void Start() {
        services = &engine_->AddSystem<sdk::Services>(*engine_, settings, controls, dataDir_);
        ads = scene().CreateObject("AdsManager")->AddComponent<KORVANE::AdsManager>();
        manager = scene().CreateObject("ServicesManager")->AddComponent<KORVANE::ServicesManager>();
    }
    bool Until(const std::function<bool()>& done, float seconds = 10) {
        // Sixty frames stand for one second, so the default limit is 600 frames. A condition that
        // already holds runs none.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
    static bool Logged(const std::string& text) {
        for (const auto& l : engine::Log::All())
            if (l.text == text) return true;
        return false;
    }
    static bool LoggedStarting(const std::string& prefix) {
        for (const auto& l : engine::Log::All())
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : controls->Events()) names.push_back(e.name);
        return names;
    }

    sdk::Settings settings;
    std::shared_ptr<sdk::Controls> controls = std::make_shared<sdk::Controls>();
    sdk::Services* services = nullptr;
    KORVANE::AdsManager* ads = nullptr;
    KORVANE::ServicesManager* manager = nullptr;
};

}  // namespace testsupport
