#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <vector>

// Relays: components that turn their object's callbacks into events, for code that is not a component.

namespace Engine {
class RenderTexture;
}

namespace OrvenKit {

/// An event that is raised with the relay's object.
using RelayEvent = Event<Ref<SceneObject>>;

class BehaviourCallback_AwakeDestroy final : public Behaviour {
    ENGINE_TYPE(BehaviourCallback_AwakeDestroy, Behaviour);

public:
    /// One for all relays, since a relay wakes before anybody can reach it.
    static RelayEvent& onAwake();
    RelayEvent onDestroy;

protected:
    void OnCreate() override { onAwake().Raise(sceneObject()); }
    void OnTeardown() override { onDestroy.Raise(sceneObject()); }
};

class BehaviourCallback_Update final : public Behaviour {
    ENGINE_TYPE(BehaviourCallback_Update, Behaviour);

public:
    RelayEvent onUpdate;
    RelayEvent onLateUpdate;

protected:
    void OnFrame() override { onUpdate.Raise(sceneObject()); }
    void OnLateFrame() override { onLateUpdate.Raise(sceneObject()); }
};

/// A relay of engine events, to which it listens while it is enabled.
class EngineEventRelay : public Behaviour {
    ENGINE_TYPE(EngineEventRelay, Behaviour);

protected:
    void OnDisabled() final { m_subscriptions.clear(); }

    std::vector<Subscription> m_subscriptions;
};

/// For debug overlays: raised once a frame, after all updates and before the interface is laid out.
class BehaviourCallback_OnGUI final : public EngineEventRelay {
    ENGINE_TYPE(BehaviourCallback_OnGUI, EngineEventRelay);

public:
    RelayEvent onGUI;

protected:
    void OnEnabled() override;
};

/// Goes on a camera's object, after the camera. Without listeners the picture passes unchanged.
class BehaviourCallback_OnRenderImage final : public EngineEventRelay {
    ENGINE_TYPE(BehaviourCallback_OnRenderImage, EngineEventRelay);

public:
    Event<Ref<RenderTexture> /*source*/, Ref<RenderTexture> /*destination*/> onRenderImage;

protected:
    void OnEnabled() override;
};

/// Goes on a camera's object, as does the next.
class BehaviourCallback_PreCull final : public EngineEventRelay {
    ENGINE_TYPE(BehaviourCallback_PreCull, EngineEventRelay);

public:
    RelayEvent onPreCull;

protected:
    void OnEnabled() override;
};

class BehaviourCallback_Rendering final : public EngineEventRelay {
    ENGINE_TYPE(BehaviourCallback_Rendering, EngineEventRelay);

public:
    RelayEvent onPreCull;
    RelayEvent onPreRender;
    RelayEvent onPostRender;

protected:
    void OnEnabled() override;
};

} // namespace OrvenKit
