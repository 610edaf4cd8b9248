#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/values/SValue.h"

namespace GOUtility {

/// The base of a level's own script: it names its object after the script, tags it "LevelScript" so that it can be
/// found, and calls the level's hooks in a guard that logs what they throw.
class GOU_LevelScriptBase : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LevelScriptBase, Engine::Behaviour);

public:
    static constexpr std::string_view kCustomTag = "LevelScript";

    void NotifyInitGamePlayScene(const OrvenKit::SValue& value);
    void NotifyCameraTargetChanged(Engine::Ref<Engine::Transform> previous, Engine::Ref<Engine::Transform> current);

protected:
    virtual void OnAwake() {}
    virtual void OnPostInitGamePlayScene(const OrvenKit::SValue& /*value*/) {}
    virtual void OnNotifyCameraTargetChanged(Engine::Ref<Engine::Transform> /*previous*/,
                                             Engine::Ref<Engine::Transform> /*current*/)
    {}

    void OnCreate() final;
};

} // namespace GOUtility
