#pragma once

#include "engine/core/Event.h"
#include "game/Game.h"
#include "kit/base/runtime/host/IBehaviour.h"

#include <cstdint>

namespace TansyGame {

/// The base of the game's entry object. It sets up what the whole game shares, runs the game scene each frame, and
/// takes it all down, in order, at quit.
class BaseMain : public IBehaviour {
    ENGINE_TYPE(BaseMain, IBehaviour);

public:
    /// The asset loader is the first in the update register, and the last in the late one.
    static constexpr int32_t Order_Update = INT32_MIN;
    static constexpr int32_t Order_LateUpdate = INT32_MAX;

    Ref<SceneObject> sceneObject() const { return m_sceneObject; }

    /// Writes the process's memory figures to the log, around a battle's level load.
    static void ReportMemoryStat();
    /// What the pools do to the instances they spawn, despawn and destroy. Once; the game's start does it.
    static void InstallPoolHooks();

    Ref<IBehaviour> Create(Ref<SceneObject> host) final;
    void OnCreation() final;
    void OnFrame() final;
    void OnLateFrame() final;
    void OnDebugGui() override {}
    void OnPauseChanged(bool paused) final;
    void OnQuit() final;

protected:
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnLateUpdate() {}
    virtual void OnPause(bool /*pause*/) {}

    void OnTeardown() final;

private:
    void FinalUpdate();
    void FinalLateUpdate();
    void OnMemoryLow();
    void ShutDown();

    Ref<SceneObject> m_sceneObject;
};

} // namespace TansyGame
