#pragma once
// Singleton<T>: the base of the game's own managers (GameController,
// UIController, SoundManager, ListLevel, RateController). A manager placed in
// the scene becomes the instance on first use; with none, one is made.
#include <cstdint>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/foundation/PerRun.h"
#include "game/foundation/TypeName.h"

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* alive = m_Ins.get()) return alive;
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        if (T* found = e->scene().template FindObjectOfType<T>()) {
            m_Ins = found->template ref<T>();
            return found;
        }
        engine::SceneObject* o = e->scene().CreateObject(foundation::ShortTypeName(typeid(T)) + " (Singleton)");
        T* made = o->AddComponent<T>();
        m_Ins = made->template ref<T>();
        return made;
    }

    // The instance if the scene has one, without making one: for code that
    // also runs in scenes without that manager (a bare level in a test).
    static T* Existing() {
        if (T* alive = m_Ins.get()) return alive;
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        T* found = e->scene().template FindObjectOfType<T>();
        if (found) m_Ins = found->template ref<T>();
        return found;
    }

protected:
    static inline engine::Ref<T> m_Ins;
};

namespace KORVANE {

// The base of the shared ads-and-services managers (AdsManager,
// CrossAdsManager, ServicesManager). One instance per run: a second one
// destroys itself, and once the instance is destroyed (at quit) the type
// answers no instance for the rest of the run instead of making a new one.
template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        State& s = state();
        if (s.applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + foundation::FullTypeName(typeid(T)) +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        if (T* alive = s.instance.get()) return alive;
        std::lock_guard lock(s.lockObject);
        if (T* alive = s.instance.get()) return alive;
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        T* found = e->scene().template FindObjectOfType<T>();
        if (!found) {
            engine::SceneObject* o = e->scene().CreateObject(foundation::ShortTypeName(typeid(T)));
            found = o->AddComponent<T>();
        }
        s.instance = found->template ref<T>();
        return found;
    }

protected:
    // The creation step; managers call it from their own Awake.
    void Awake() override {
        State& s = state();
        T* self = static_cast<T*>(this);
        if (T* other = s.instance.get(); other && other != self) {
            scene().Destroy(&gameObject());
            return;
        }
        s.instance = self->template ref<T>();
    }
    // The destruction step; managers call it from their own OnDestroy.
    void OnDestroy() override { state().applicationIsQuitting = true; }

private:
    struct State {
        engine::Ref<T> instance;
        std::mutex lockObject;
        bool applicationIsQuitting = false;
    };
    // Per run of the engine: the quitting flag of the previous run does not carry over.
    static State& state() {
        static PerRun<State> s;
        return s.Get();
    }
};

}  // namespace KORVANE
