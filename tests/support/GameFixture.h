#pragma once
// An engine with a fresh store in a temporary data folder, as a game test needs.
#include <filesystem>

#include "engine/store/KeyValueStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

namespace testsupport {

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataDir_ = MakeTempDir("tapstory-game");
        OpenStore();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CloseStore();
        std::filesystem::remove_all(dataDir_);
    }
    void OpenStore() {
        std::string error;
        store_ = engine::KeyValueStore::Open(dataDir_, &error);
        ASSERT_NE(store_, nullptr) << error;
        engine::KeyValueStore::SetCurrent(store_.get());
    }
    void CloseStore() { store_.reset(); }
    engine::KeyValueStore& store() { return *store_; }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::KeyValueStore> store_;
};

}  // namespace testsupport
