/*
 * Drives action components through their public calls and records in one shared list which
 * listeners ran, and in what order. A text comparison fires one of two events, depending on the
 * text and its settings. A broadcast finds tagged receivers by their flags and runs their actions,
 * carrying on when one of them throws.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "objects/actions/GOA_SimpleActions.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using namespace GOUtility;
using testing::ElementsAre;

namespace {

class SimpleActions : public Testing::EngineTest {
protected:
    std::vector<std::string> ran;
};

TEST_F(SimpleActions, ATextMatchesInAnyCaseOrTurnedAround)
{
    const Ref<GOA_StringCompareCall> compare = SceneObject::Create("gate")->AddComponent<GOA_StringCompareCall3>();
    compare->m_value = "abc";
    compare->m_targetMethod.listeners.Add([this] { ran.push_back("then"); });
    compare->m_else.listeners.Add([this] { ran.push_back("else"); });
    struct Case {
        const char* text;
        bool ignoreCase;
        bool reverse;
    };
    // Against "abc", "ABC" matches only while case is ignored, and m_reverse swaps the outcome.
    // The empty text runs the target method with m_reverse on and off alike, so the swap doesn't
    // apply to it.
    for (const Case& c : {Case{"ABC", true, false}, Case{"ABC", true, true}, Case{"ABC", false, false},
                          Case{"", false, true}, Case{"", false, false}, Case{"abc", false, false}}) {
        compare->m_ignoreCase = c.ignoreCase;
        compare->m_reverse = c.reverse;
        compare->Call(c.text);
    }
    EXPECT_THAT(ran, ElementsAre("then", "else", "else", "then", "then", "then")) << "no text matches any";
}

TEST_F(SimpleActions, ABroadcastReachesTheReceiversOfItsFlagsPastOneThatFails)
{
    const auto receiver = [this](std::string_view name, std::vector<std::string> flags, bool withAction) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        const Ref<GOU_CustomTag> tag = object->AddComponent<GOU_CustomTag>();
        for (const std::string& flag : flags) {
            tag->AddFlag(flag);
        }
        tag->SetCustomTag(GOA_AnimEventSender::kReceiverTag);
        if (withAction) {
            // The name is copied into a string because the listener runs long after the view
            // passed to this lambda has gone.
            object->AddComponent<GOA_SimpleAction>()->m_targetMethod.listeners.Add([this, name = std::string(name)] {
                // Recording comes before the throw, so "door" shows up in the list even though its
                // action fails.
                ran.push_back(name);
                if (name == "door") {
                    throw std::runtime_error("the door sticks");
                }
            });
        }
    };
    receiver("door", {"open"}, true);
    // This receiver carries the flag but has no action, so a broadcast of "open" passes it without
    // a trace.
    receiver("plain", {"open"}, false);
    receiver("lamp", {"light", "open"}, true);
    receiver("bell", {"ring"}, true);
    const Ref<GOA_AnimEventSender> sender = SceneObject::Create("clip")->AddComponent<GOA_AnimEventSender>();

    sender->AnimEvent_Broadcast("open");
    EXPECT_THAT(ran, ElementsAre("door", "lamp"));
    // Either flag is enough. The lamp comes before the bell although "ring" is named first, so the
    // order isn't taken from the text.
    sender->AnimEvent_Broadcast("ring|light");
    EXPECT_THAT(ran, ElementsAre("door", "lamp", "lamp", "bell"));
    sender->AnimEvent_Broadcast("nothing");
    EXPECT_EQ(ran.size(), 4U);
    Scenes::Find("bell")->SetActive(false);
    sender->AnimEvent_Broadcast("ring");
    EXPECT_EQ(ran.size(), 4U) << "a receiver that is switched off";
    // Only the first broadcast reached the door, so its error was logged once.
    EXPECT_EQ(log.Take("the door sticks"), 1);
}

} // namespace
