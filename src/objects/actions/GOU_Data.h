#pragma once

#include "engine/core/types/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/SValue.h"
#include "kit/core/services/TimelineWrapper.h"
#include "objects/actions/EngineEvents.h"

#include <span>
#include <string>

namespace OrvenKit {
class Timer;
}

namespace GOUtility {

/// One value that designers test or pass on, from a data component on the object.
class GOU_Data : public Engine::Behaviour {
    ENGINE_TYPE(GOU_Data, Engine::Behaviour);

public:
    /// With `m_toString`, an enumeration gives its name, decorated by a GOD_DecorateString beside it.
    OrvenKit::SValue GetValue();
    /// Empty without a value.
    std::string stringValue();
    bool toString() const { return m_toString; }
    void SetToString(bool toString) { m_toString = toString; }

    bool m_toString = false;

protected:
    virtual OrvenKit::SValue GetValueData() = 0;
    /// The names of the value's enumeration, when it is one.
    virtual std::span<const Engine::EnumEntry> enumerators() const { return {}; }
};

class GOD_BuildPlatformGroup final : public GOU_Data {
    ENGINE_TYPE(GOD_BuildPlatformGroup, GOU_Data);

protected:
    OrvenKit::SValue GetValueData() override;
    std::span<const Engine::EnumEntry> enumerators() const override;
};

/// Whether the object is marked "EditorOnly".
class GOD_IsDesignTime final : public GOU_Data {
    ENGINE_TYPE(GOD_IsDesignTime, GOU_Data);

protected:
    OrvenKit::SValue GetValueData() override;
};

class GOD_IsEditor final : public GOU_Data {
    ENGINE_TYPE(GOD_IsEditor, GOU_Data);

protected:
    OrvenKit::SValue GetValueData() override;
};

/// No platform of this client runs inside the mini-game host, so it is false everywhere.
class GOD_IsWXMiniProgram final : public GOU_Data {
    ENGINE_TYPE(GOD_IsWXMiniProgram, GOU_Data);

public:
    bool runtimeOnly = false;

protected:
    OrvenKit::SValue GetValueData() override;
};

class GOD_LocalizationRegion final : public GOU_Data {
    ENGINE_TYPE(GOD_LocalizationRegion, GOU_Data);

protected:
    OrvenKit::SValue GetValueData() override;
    std::span<const Engine::EnumEntry> enumerators() const override;
};

/// Upper- or lower-cases the enumeration names that a data component beside it gives.
class GOD_DecorateString final : public Engine::Behaviour {
    ENGINE_TYPE(GOD_DecorateString, Engine::Behaviour);

public:
    enum class Type : int32_t { None, ToLower, ToUpper };

    Type type = Type::None;
};

/// Calls one of two event lists, by the truth of a data component's value, when enabled.
class GOA_ActiveCallIf final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_ActiveCallIf, Engine::Behaviour);

public:
    void Run();
    std::string sourceAsString();

    /// -1 for every time.
    int32_t m_repeatTimes = -1;
    bool m_enableInEditor = false;
    Engine::Ref<GOU_Data> m_testableValueSource;
    bool m_reverse = false;
    Engine::DesignerEvent<> m_then;
    Engine::DesignerEvent<> m_else;

protected:
    void OnCreate() override { m_curRepeatTimes = m_repeatTimes; }
    void OnEnabled() override;

private:
    int32_t m_curRepeatTimes = -1;
};

/// Passes a data component's text to an event when enabled.
class GOA_ActiveCallWithString final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_ActiveCallWithString, Engine::Behaviour);

public:
    void Run();
    std::string sourceString();

    int32_t m_repeatTimes = -1;
    bool m_enableInEditor = false;
    Engine::Ref<GOU_Data> m_stringSource;
    EngineEvent_String m_targetMethod;

protected:
    void OnCreate() override { m_curRepeatTimes = m_repeatTimes; }
    void OnEnabled() override;

private:
    int32_t m_curRepeatTimes = -1;
};

/// Raises its events a delay after it is enabled, on its object's clock.
class GOA_DelayCall final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_DelayCall, Engine::Behaviour);

public:
    void OnTimerUpdate(OrvenKit::Timer& timer, float deltaTime);
    void OnTimerComplete(OrvenKit::Timer& timer);
    void OnSpawned() {}
    void OnDespawned();
    int32_t triggered() const { return m_triggered; }

    /// Negative: off.
    int32_t m_delayInMS = -1;
    bool m_oneShot = false;
    Engine::Ref<Engine::Object> m_updateContext;
    EngineEvent_Object_Single onTimerUpdate;
    Engine::Ref<Engine::Object> m_completeContext;
    EngineEvent_Object onTimerComplete;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTeardown() override;

private:
    Engine::Shared<OrvenKit::TimelineWrapper> m_timeline;
    int32_t m_triggered = 0;
    OrvenKit::HandleRef<OrvenKit::Timer> m_timer;
};

class GOA_SetActive final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_SetActive, Engine::Behaviour);

public:
    void SetActive(bool enable);
    /// Only when it is inactive, as the next only when it is active.
    void SetActive();
    void SetInactive();

    Engine::Ref<Engine::SceneObject> m_sceneObject;
    /// Use the own object when none is given.
    bool m_fallback = false;

private:
    Engine::Ref<Engine::SceneObject> Target() const;
};

class GOA_SetEnable final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_SetEnable, Engine::Behaviour);

public:
    void SetEnable(bool enable);
    void SetEnable();
    void SetDisable();

    Engine::Ref<Engine::Component> m_behaviour;
};

} // namespace GOUtility
