#pragma once
// Components that write what happens to them into one shared journal, so a
// test can pin the order of callbacks.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"

namespace testsupport {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string l = "R") : label(std::move(l)) {}
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
    static void Describe(engine::TypeInfo<Recorder>& t) { t.Field("label", &Recorder::label); }
};

}  // namespace testsupport
