#pragma once

#include "engine/core/Object.h"
#include "kit/base/Kit.h"

namespace Engine {
class SceneObject;
}

namespace OrvenKit {

/// The game's entry object. The boot component makes it by its registered name, calls `Create` and `OnCreation`, and
/// from then on hands it the engine's callbacks.
class IBehaviour : public Object {
    ENGINE_TYPE(IBehaviour, Object);

public:
    /// Is given the boot component's object, and returns the entry object.
    virtual Ref<IBehaviour> Create(Ref<SceneObject> host) = 0;
    virtual void OnCreation() = 0;
    virtual void OnFrame() = 0;
    virtual void OnLateFrame() = 0;
    virtual void OnDebugGui() = 0;
    virtual void OnPauseChanged(bool paused) = 0;
    virtual void OnQuit() = 0;
    // Destroying the entry object calls its OnTeardown, as it does for any engine object.
};

} // namespace OrvenKit
