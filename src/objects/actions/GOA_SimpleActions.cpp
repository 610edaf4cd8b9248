/*
 * Passes designer-bound calls on from three kinds of trigger: a direct invoke, a text comparison
 * and an animation event. The comparison picks between two events and logs the standard exceptions
 * they throw. The broadcast collects tagged objects and runs the simple action of each, relying on
 * Invoke to keep such an exception from ending the round early.
 */
#include "objects/actions/GOA_SimpleActions.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <optional>
#include <vector>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOA_SimpleAction)
{
    type.Field("m_targetMethod", &GOA_SimpleAction::m_targetMethod);
    type.Method("Invoke", &GOA_SimpleAction::Invoke);
}

ENGINE_REGISTER(GOA_StringCompareCall)
{
    type.Field("m_value", &GOA_StringCompareCall::m_value);
    type.Field("m_ignoreCase", &GOA_StringCompareCall::m_ignoreCase);
    type.Field("m_reverse", &GOA_StringCompareCall::m_reverse);
    type.Field("m_targetMethod", &GOA_StringCompareCall::m_targetMethod);
    type.Field("m_else", &GOA_StringCompareCall::m_else);
    type.Method("Call", &GOA_StringCompareCall::Call);
}

ENGINE_REGISTER(GOA_StringCompareCall2) {}
ENGINE_REGISTER(GOA_StringCompareCall3) {}
ENGINE_REGISTER(GOA_StringCompareCall4) {}

ENGINE_REGISTER(GOA_AnimEventSender)
{
    type.Method("AnimEvent_Broadcast", &GOA_AnimEventSender::AnimEvent_Broadcast);
}

void GOA_SimpleAction::Invoke()
{
    // What the bound calls throw is theirs to tell.
    try {
        m_targetMethod.Invoke();
    } catch (const std::exception&) {
    }
}

void GOA_StringCompareCall::Call(std::string value)
{
    bool matches = true;
    // With either text empty the first event runs, even when m_reverse is set. Otherwise, Open
    // against open is the same while m_ignoreCase is on: the first event runs, or the second if
    // m_reverse is set.
    if (!m_value.empty() && !value.empty()) {
        const bool same = m_ignoreCase ? Text::EqualsIgnoreCase(m_value, value) : m_value == value;
        matches = ApplyReverse(same);
    }
    try {
        (matches ? m_targetMethod : m_else).Invoke();
    } catch (const std::exception& error) {
        OrvenKit::ULogFile::sharedInstance().LogException(error);
    }
}

namespace {

std::optional<GOU_CustomTag::Flags> SimpleActionsParseFlags(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> flags;
    // Empty parts are dropped, so a| gives the single flag a, and a||b gives a and b.
    for (const std::string& part : Text::Split(text, '|')) {
        if (!part.empty()) {
            flags.emplace_back(part);
        }
    }
    if (flags.size() == 1) {
        return GOU_CustomTag::Flags(std::move(flags.front()));
    }
    return GOU_CustomTag::Flags(std::move(flags));
}

} // namespace

void GOA_AnimEventSender::AnimEvent_Broadcast(std::string flag)
{
    std::vector<Ref<SceneObject>> receivers;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(kReceiverTag, &receivers, false, false, SimpleActionsParseFlags(flag));
    for (const Ref<SceneObject>& receiver : receivers) {
        if (receiver) {
            // One action is fetched per receiver, and a tagged object without any is passed over.
            if (const Ref<GOA_SimpleAction> action = receiver->GetComponent<GOA_SimpleAction>()) {
                action->Invoke();
            }
        }
    }
}

} // namespace GOUtility
