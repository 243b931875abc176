#pragma once
// A running engine for a test: a fresh scene, frame time from zero, the test
// fixtures as the first resource folder, and the log cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "tests/support/BuildPaths.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        engine::Time::Reset();
        engine::Resources::Configure({TAPSTORY_TEST_FIXTURES}, engine::Resources::DefaultAssetsDir());
        engine::Templates::ClearCache();
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override { engine_.reset(); }

    engine::Scene& scene() { return engine_->scene(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine_->Step(engine::Engine::kFixedDelta);
    }
    void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }
    static std::size_t Errors() { return engine::Log::CountAt(engine::LogLevel::Error); }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
