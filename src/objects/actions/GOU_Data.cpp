/*
 * Turns small pieces of data into conditions and texts that designers wire to events, and adds
 * delayed calls and on/off switches. A data component supplies a raw value through GetValueData(),
 * and GetValue() may turn it into a name. On enabling, an action takes one of its remaining turns,
 * reads its source through GetValue() or stringValue(), and invokes its events inside
 * DataLogged(). The delay action instead registers a timer when enabled, and its callbacks raise
 * the events. The switches act only when one of their methods is called.
 */
#include "objects/actions/GOU_Data.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/services/Timer.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using OrvenKit::SValue;

namespace {

constexpr float kMillisecondsPerSecond = 1000;
constexpr std::string_view kEditorOnly = "EditorOnly";

/// Designers test a value as a condition: an object by whether it is there, a text by whether it is empty.
bool IsTrue(const SValue& value)
{
    using Kind = OrvenKit::ValueKind;
    // The kind decides the test: the text "false" is true because it is not empty, while the
    // boolean false is not. Numbers fall to the default and are compared as double, so 0.5 is
    // true; reading them as integers would cut it to 0.
    switch (value.Type()) {
    case Kind::Null:
        return false;
    case Kind::Boolean:
        return value.Get<bool>();
    case Kind::String:
        return !value.Get<std::string>().empty();
    case Kind::EngineObject:
        return static_cast<bool>(value.Get<Ref<Object>>());
    case Kind::Object:
    case Kind::Dataset:
        return value.HasValue();
    default:
        return value.As<double>() != 0;
    }
}

// Keeps a std::exception from a bound listener from reaching the enable or timer call that raised
// the event. Exceptions of other types still pass through.
template <class Run>
void DataLogged(Run run)
{
    try {
        run();
    } catch (const std::exception& exception) {
        OrvenKit::ULogFile::sharedInstance().LogException(exception);
    }
}

/// Whether the action runs on this enabling, counting down its repeats.
bool TakeTurn(int32_t& remaining, bool enableInEditor)
{
    (void)enableInEditor; // The client always plays.
    // A count of 2 gives true, true, then false from then on. A negative count skips both branches
    // and is never changed, so it allows every turn.
    if (remaining == 0) {
        return false;
    }
    if (remaining > 0) {
        --remaining;
    }
    return true;
}

} // namespace

ENGINE_REGISTER(GOU_Data)
{
    type.Field("m_toString", &GOU_Data::m_toString);
    type.Property("stringValue", &GOU_Data::stringValue);
}
ENGINE_REGISTER(GOD_BuildPlatformGroup) {}
ENGINE_REGISTER(GOD_IsDesignTime) {}
ENGINE_REGISTER(GOD_IsEditor) {}
ENGINE_REGISTER(GOD_IsWXMiniProgram)
{
    type.Field("runtimeOnly", &GOD_IsWXMiniProgram::runtimeOnly);
}
ENGINE_REGISTER(GOD_LocalizationRegion) {}
ENGINE_REGISTER(GOD_DecorateString)
{
    type.Field("type", &GOD_DecorateString::type);
}

ENGINE_REGISTER(GOA_ActiveCallIf)
{
    type.Field("m_repeatTimes", &GOA_ActiveCallIf::m_repeatTimes);
    type.Field("m_enableInEditor", &GOA_ActiveCallIf::m_enableInEditor);
    type.Field("m_testableValueSource", &GOA_ActiveCallIf::m_testableValueSource).Optional();
    type.Field("m_reverse", &GOA_ActiveCallIf::m_reverse);
    type.Field("m_then", &GOA_ActiveCallIf::m_then);
    type.Field("m_else", &GOA_ActiveCallIf::m_else);
    type.Method("Run", &GOA_ActiveCallIf::Run);
}

ENGINE_REGISTER(GOA_ActiveCallWithString)
{
    type.Field("m_repeatTimes", &GOA_ActiveCallWithString::m_repeatTimes);
    type.Field("m_enableInEditor", &GOA_ActiveCallWithString::m_enableInEditor);
    type.Field("m_stringSource", &GOA_ActiveCallWithString::m_stringSource).Optional();
    type.Field("m_targetMethod", &GOA_ActiveCallWithString::m_targetMethod);
    type.Method("Run", &GOA_ActiveCallWithString::Run);
}

ENGINE_REGISTER(GOA_DelayCall)
{
    type.Field("m_delayInMS", &GOA_DelayCall::m_delayInMS);
    type.Field("m_oneShot", &GOA_DelayCall::m_oneShot);
    type.Field("m_updateContext", &GOA_DelayCall::m_updateContext).Optional();
    type.Field("onTimerUpdate", &GOA_DelayCall::onTimerUpdate);
    type.Field("m_completeContext", &GOA_DelayCall::m_completeContext).Optional();
    type.Field("onTimerComplete", &GOA_DelayCall::onTimerComplete);
    type.Method("OnDespawned", &GOA_DelayCall::OnDespawned);
}

ENGINE_REGISTER(GOA_SetActive)
{
    type.Field("m_sceneObject", &GOA_SetActive::m_sceneObject).Optional();
    type.Field("m_fallback", &GOA_SetActive::m_fallback);
    // SetActive is overloaded, so the cast picks which one is registered. The one that takes a
    // bool gets the name "SetActiveTo" to keep the two apart.
    type.Method("SetActive", static_cast<void (GOA_SetActive::*)()>(&GOA_SetActive::SetActive));
    type.Method("SetInactive", &GOA_SetActive::SetInactive);
    type.Method("SetActiveTo", static_cast<void (GOA_SetActive::*)(bool)>(&GOA_SetActive::SetActive));
}

ENGINE_REGISTER(GOA_SetEnable)
{
    type.Field("m_behaviour", &GOA_SetEnable::m_behaviour).Optional();
    type.Method("SetEnable", static_cast<void (GOA_SetEnable::*)()>(&GOA_SetEnable::SetEnable));
    type.Method("SetDisable", &GOA_SetEnable::SetDisable);
    type.Method("SetEnableTo", static_cast<void (GOA_SetEnable::*)(bool)>(&GOA_SetEnable::SetEnable));
}

// Data.

SValue GOU_Data::GetValue()
{
    // A missing value is returned as it is even with m_toString set, so callers can still tell it
    // from a text.
    const SValue value = GetValueData();
    if (!m_toString || !value.HasValue()) {
        return value;
    }
    const std::span<const EnumEntry> names = enumerators();
    if (names.empty()) {
        return SValue::Ctor(value.ToString(false));
    }
    // The value is matched by number against the entries. With an entry {"Alpha", 2}, the value 2
    // gives "Alpha", while an unlisted 7 gives the plain text of the value.
    const auto number = value.As<int64_t>();
    const auto named = std::ranges::find_if(names, [&](const EnumEntry& entry) { return entry.value == number; });
    if (named == names.end()) {
        return SValue::Ctor(value.ToString(false));
    }
    std::string text(named->name);
    // Reached only with a name that was found, so plain numbers and unlisted values are never
    // decorated. Type::None, like a missing decorator, leaves the name as written.
    if (const Ref<GOD_DecorateString> decorate = GetComponent<GOD_DecorateString>()) {
        if (decorate->type == GOD_DecorateString::Type::ToUpper) {
            text = Text::ToUpper(text);
        } else if (decorate->type == GOD_DecorateString::Type::ToLower) {
            text = Text::ToLower(text);
        }
    }
    return SValue::Ctor(text);
}

std::string GOU_Data::stringValue()
{
    // Goes through GetValue(), so the text already follows m_toString and the decorator. A string
    // is returned directly; other kinds are converted here.
    const SValue value = GetValue();
    if (!value.HasValue()) {
        return {};
    }
    return value.Type() == OrvenKit::ValueKind::String ? value.Get<std::string>() : value.ToString(false);
}

SValue GOD_BuildPlatformGroup::GetValueData()
{
    return SValue::Ctor(static_cast<int32_t>(OrvenKit::EngineUtils::buildPlatformGroup()));
}

// Must list the same enumeration that GetValueData() casts to a number, since GetValue() pairs the
// two by number alone.
std::span<const EnumEntry> GOD_BuildPlatformGroup::enumerators() const
{
    return EnumEntries<OrvenKit::BuildPlatformGroup>();
}

SValue GOD_IsDesignTime::GetValueData()
{
    return SValue::Ctor(sceneObject()->tag() == kEditorOnly);
}

SValue GOD_IsEditor::GetValueData()
{
    return SValue::Ctor(OrvenKit::EngineUtils::isEditor());
}

SValue GOD_IsWXMiniProgram::GetValueData()
{
    return SValue::Ctor(false);
}

SValue GOD_LocalizationRegion::GetValueData()
{
    // Stored as a plain number, which is also what GetValue() returns without m_toString; the name
    // comes from enumerators().
    return SValue::Ctor(static_cast<int32_t>(OrvenKit::Locale::curRegion()));
}

std::span<const EnumEntry> GOD_LocalizationRegion::enumerators() const
{
    return EnumEntries<OrvenKit::DistributionRegion>();
}

// Calls by a condition or with a text.

std::string GOA_ActiveCallIf::sourceAsString()
{
    return m_testableValueSource ? m_testableValueSource->stringValue() : std::string();
}

void GOA_ActiveCallIf::OnEnabled()
{
    // The turn is taken before Run() looks at the source, so an enabling without a source still
    // uses one up. Calling Run() directly leaves the count alone.
    if (TakeTurn(m_curRepeatTimes, m_enableInEditor)) {
        Run();
    }
}

void GOA_ActiveCallIf::Run()
{
    if (!m_testableValueSource) {
        return;
    }
    const bool truth = IsTrue(m_testableValueSource->GetValue());
    // Comparing with m_reverse swaps the lists: true with m_reverse off calls m_then, true with it
    // on calls m_else, and false with it on calls m_then. The value is read before DataLogged(),
    // so only exceptions from the listeners are logged here.
    DataLogged([&] { (truth != m_reverse ? m_then : m_else).Invoke(); });
}

std::string GOA_ActiveCallWithString::sourceString()
{
    return m_stringSource ? m_stringSource->stringValue() : std::string();
}

void GOA_ActiveCallWithString::OnEnabled()
{
    if (TakeTurn(m_curRepeatTimes, m_enableInEditor)) {
        Run();
    }
}

void GOA_ActiveCallWithString::Run()
{
    if (m_stringSource) {
        // The text is read once, before the event, so each listener gets the same one. An empty
        // text is still passed on; only a missing source skips the call.
        const std::string text = m_stringSource->stringValue();
        DataLogged([&] { m_targetMethod.Invoke(text); });
    }
}

// Delays.

void GOA_DelayCall::OnCreate()
{
    // Made once and handed to each timer that OnEnabled() registers, so it must exist before the
    // first enabling.
    m_timeline = MakeShared<OrvenKit::TimelineWrapper>(sceneObject());
}

void GOA_DelayCall::OnTeardown()
{
    m_timeline = nullptr;
}

void GOA_DelayCall::OnEnabled()
{
    // No timer starts while the pool is preloading, with a negative delay, or once a one-shot has
    // completed. A delay of 0 is allowed and still goes through the timer.
    if (OrvenKit::SpawnPool::currentPreloading() || m_delayInMS < 0 || (m_oneShot && m_triggered > 0)) {
        return;
    }
    // A timer left from an earlier enabling is cancelled first, so one component never has two
    // running. The member is emptied in the same step and holds no old handle meanwhile.
    OrvenKit::Timer::Cancel(std::exchange(m_timer, {}));
    // What only code listens to is not timed: only what designers bound.
    OrvenKit::Timer::CompleteCallback complete;
    OrvenKit::Timer::UpdateCallback update;
    if (onTimerComplete.hasCalls()) {
        complete = {this, &GOA_DelayCall::OnTimerComplete};
    }
    if (onTimerUpdate.hasCalls()) {
        update = {this, &GOA_DelayCall::OnTimerUpdate};
    }
    // The delay is converted to seconds: 1500 becomes 1.5.
    m_timer = OrvenKit::Timer::Register(static_cast<float>(m_delayInMS) / kMillisecondsPerSecond, complete, update,
                                        false, false, this, m_timeline);
}

void GOA_DelayCall::OnDisabled()
{
    // Disabling before the delay is over drops the call. m_triggered has not risen then, so a
    // one-shot starts its full delay again at the next enabling.
    OrvenKit::Timer::Cancel(std::exchange(m_timer, {}));
}

void GOA_DelayCall::OnDespawned()
{
    // With the count back at 0, a one-shot may fire again when the object is next enabled.
    m_triggered = 0;
    m_timer = {};
}

void GOA_DelayCall::OnTimerUpdate(OrvenKit::Timer& timer, float /*deltaTime*/)
{
    // Listeners get the timer's own delta, not the deltaTime argument.
    const float frameTime = timer.GetTimeDelta();
    DataLogged([&] { onTimerUpdate.Invoke(m_updateContext, frameTime); });
}

void GOA_DelayCall::OnTimerComplete(OrvenKit::Timer& /*timer*/)
{
    // Counted before the event is raised, so a listener that disables and enables the object again
    // finds the one-shot already spent.
    ++m_triggered;
    DataLogged([&] { onTimerComplete.Invoke(m_completeContext); });
}

// Switches.

Ref<SceneObject> GOA_SetActive::Target() const
{
    // Null when no object is given and m_fallback is off; the switches then do nothing.
    return m_sceneObject ? m_sceneObject : (m_fallback ? sceneObject() : nullptr);
}

// Passes the state on even when the target already has it, unlike the two methods without an
// argument.
void GOA_SetActive::SetActive(bool enable)
{
    if (const Ref<SceneObject> target = Target()) {
        target->SetActive(enable);
    }
}

void GOA_SetActive::SetActive()
{
    if (const Ref<SceneObject> target = Target(); target && !target->activeSelf()) {
        target->SetActive(true);
    }
}

void GOA_SetActive::SetInactive()
{
    if (const Ref<SceneObject> target = Target(); target && target->activeSelf()) {
        target->SetActive(false);
    }
}

// Has no fallback: without m_behaviour this and the two methods below do nothing. This one does
// not check the present state first.
void GOA_SetEnable::SetEnable(bool enable)
{
    if (m_behaviour) {
        m_behaviour->SetEnabled(enable);
    }
}

void GOA_SetEnable::SetEnable()
{
    if (m_behaviour && !m_behaviour->enabled()) {
        m_behaviour->SetEnabled(true);
    }
}

void GOA_SetEnable::SetDisable()
{
    if (m_behaviour && m_behaviour->enabled()) {
        m_behaviour->SetEnabled(false);
    }
}

} // namespace GOUtility
