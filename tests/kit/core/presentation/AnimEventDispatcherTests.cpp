/*
 * Follows animation events from the call that raises them to whoever hears them. A call such as
 * OnHit, made directly or through SendMessage, puts a record from a shared pool into the
 * dispatcher's queue; HandleEventQueue later gives it to the handlers of its slot, then to the
 * target, and returns it to the pool. A handler that throws keeps the record from the target. The
 * target has to be set first, because without one an event is not queued at all. OnDespawned gives
 * back what is queued and clears target and handlers.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/presentation/AnimEventDispatcher.h"
#include "support/kit/LuaTest.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace OrvenKit;

namespace {

/// Writes down what it is given.
class Recorder final : public Object, public IAnimEventInterface {
    // Overrides three of the calls and leaves the others to the interface, so an event such as
    // OnAnimEnd can pass through without a line here.
    ENGINE_TYPE(Recorder, Object);

public:
    void OnAnimEvent_Hit(int32_t index) override { heard.push_back(fmt::format("hit {}", index)); }
    void OnAnimEvent_PlayVFX(const std::string& name) override { heard.push_back("vfx " + name); }
    void OnAnimEvent_SetLayer(int32_t layer, const std::string& path) override
    {
        heard.push_back(fmt::format("layer {} {}", layer, path));
    }

    std::vector<std::string> heard;
};

ENGINE_REGISTER(Recorder) {}

/// Writes down every call it is given, by name.
class EveryEvent final : public Object, public IAnimEventInterface {
    ENGINE_TYPE(EveryEvent, Object);

public:
    // The texts differ from call to call, so an event that ends in the wrong call shows in the
    // comparison.
    void OnAnimEvent_ActionBegin() override { heard.emplace_back("action begin"); }
    void OnAnimEvent_ActionEnd() override { heard.emplace_back("action end"); }
    void OnAnimEvent_AnimEnd() override { heard.emplace_back("anim end"); }
    void OnAnimEvent_Missile(int32_t index) override { heard.push_back(fmt::format("missile {}", index)); }
    void OnAnimEvent_Hit(int32_t index) override { heard.push_back(fmt::format("hit {}", index)); }
    void OnAnimEvent_PlaySFX(const std::string& name) override { heard.push_back("sfx " + name); }
    void OnAnimEvent_PlayVFX(const std::string& name) override { heard.push_back("vfx " + name); }
    void OnAnimEvent_FootStep() override { heard.emplace_back("foot step"); }
    void OnAnimEvent_Command(const std::string& command) override { heard.push_back("command " + command); }
    void OnAnimEvent_CameraShake(int32_t id) override { heard.push_back(fmt::format("shake {}", id)); }
    void OnAnimEvent_CameraZoom(int32_t id) override { heard.push_back(fmt::format("zoom {}", id)); }
    void OnAnimEvent_SetLayer(int32_t layer, const std::string& path) override
    {
        heard.push_back(fmt::format("layer {} {}", layer, path));
    }
    void OnAnimEvent_StopVFX(int32_t index) override { heard.push_back(fmt::format("stop vfx {}", index)); }

    std::vector<std::string> heard;
};

ENGINE_REGISTER(EveryEvent) {}

class AnimEvents : public Testing::KitTest {
protected:
    Ref<SceneObject> object = SceneObject::Create("hero");
    Ref<AnimEventDispatcher> dispatcher = object->AddComponent<AnimEventDispatcher>();
    Ref<Recorder> recorder = Create<Recorder>();
};

TEST_F(AnimEvents, WaitForTheirOwnerAndGoToHandlersThenTheTarget)
{
    dispatcher->OnHit(1);
    EXPECT_EQ(dispatcher->queued(), 0) << "without a target events are dropped";

    dispatcher->SetTarget(recorder);
    std::vector<std::string> handled;
    // The first hit raises another event while the queue is being handled; the second breaks the
    // handler after it has written its line, so handled holds both.
    dispatcher->AddEventHandler(AnimEventDispatcher::Slot::Hit, [&](const AnimEvent& e) {
        handled.push_back(fmt::format("handler {}", e.intValue));
        if (e.intValue == 2) {
            throw std::runtime_error("a broken handler");
        }
        if (e.intValue == 1) {
            dispatcher->OnPlayVFX("spark");
        }
    });
    const auto blade = dispatcher->AddEventHandler(AnimEventDispatcher::Slot::BladeBegin,
                                                   [&](const AnimEvent&) { handled.emplace_back("blade"); });
    dispatcher->OnHit(1);
    dispatcher->OnHit(2);
    dispatcher->sceneObject()->SendMessage("OnAnimEnd");
    EXPECT_TRUE(recorder->heard.empty()) << "nothing is delivered before the owner asks";

    dispatcher->HandleEventQueue();
    EXPECT_EQ(handled, (std::vector<std::string>{"handler 1", "handler 2"}));
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"hit 1", "vfx spark"}))
        << "the broken handler keeps its record from the target, and a queued event comes in the same call";
    EXPECT_EQ(dispatcher->queued(), 0);
    // All records are back, the one whose handler threw among them.
    EXPECT_EQ(AnimEventPool::freeCount(), AnimEventPool::MaxPoolSize);

    // A handle belongs to the slot it was added to, so the wrong slot removes nothing and the
    // right one still finds it.
    EXPECT_FALSE(dispatcher->RemoveEventHandler(AnimEventDispatcher::Slot::Hit, blade));
    EXPECT_TRUE(dispatcher->RemoveEventHandler(AnimEventDispatcher::Slot::BladeBegin, blade));
}

TEST_F(AnimEvents, ReadALayerAndAPathOrDropTheText)
{
    dispatcher->SetTarget(recorder);
    // The four that fail are nothing at all, a layer without a path, a word for the layer, and a
    // number with a letter stuck to it. The last text is cut at its second blank.
    for (const char* text : {"", "7", "seven path", "8x Body", "3 Body/Arm extra"}) {
        dispatcher->OnSetLayer(text);
    }
    dispatcher->HandleEventQueue();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"layer 3 Body/Arm"});
}

TEST_F(AnimEvents, ShareTwoHundredRecordsAndGiveThemBackWhenDespawned)
{
    dispatcher->SetTarget(recorder);
    // One more than the pool holds: with 200 records, hits 0 to 199 are queued and hit 200 finds
    // none left.
    for (int i = 0; i < AnimEventPool::MaxPoolSize + 1; ++i) {
        dispatcher->OnHit(i);
    }
    EXPECT_EQ(dispatcher->queued(), AnimEventPool::MaxPoolSize) << "the 201st is dropped";
    dispatcher->OnDespawned();
    // The events were never handled, so the records have to come back through the despawn, or
    // other dispatchers, which share the pool, would go short.
    EXPECT_EQ(AnimEventPool::freeCount(), AnimEventPool::MaxPoolSize);
    EXPECT_FALSE(dispatcher->target());
}

TEST_F(AnimEvents, EachEventReachesItsOwnSlotAndItsOwnCall)
{
    using Slot = AnimEventDispatcher::Slot;
    const Ref<EveryEvent> target = Create<EveryEvent>();
    dispatcher->SetTarget(target);
    struct Case {
        const char* method;
        std::optional<Engine::Value> argument;
        Slot slot;
        const char* heard;
    };
    for (const Case& c : {
             Case{"OnActionBegin", std::nullopt, Slot::ActionBegin, "action begin"},
             Case{"OnActionEnd", std::nullopt, Slot::ActionEnd, "action end"},
             Case{"OnAnimEnd", std::nullopt, Slot::AnimEnd, "anim end"},
             Case{"OnMissile", 2, Slot::Missile, "missile 2"},
             Case{"OnHit", 3, Slot::Hit, "hit 3"},
             Case{"OnPlaySFX", "boom", Slot::PlaySFX, "sfx boom"},
             Case{"OnPlayVFX", "spark", Slot::PlayVFX, "vfx spark"},
             Case{"OnFootStep", std::nullopt, Slot::FootStep, "foot step"},
             Case{"OnCommand", "go", Slot::Command, "command go"},
             Case{"OnCameraShake", 4, Slot::CameraShake, "shake 4"},
             Case{"OnCameraZoom", 5, Slot::CameraZoom, "zoom 5"},
             Case{"OnSetLayer", "6 Body", Slot::SetLayer, "layer 6 Body"},
             Case{"OnStopVFX", 7, Slot::StopVFX, "stop vfx 7"},
         }) {
        SCOPED_TRACE(c.method);
        std::vector<Slot> slots;
        // Listens on all the slots, so an event that reaches a wrong slot, or two of them, shows
        // as well. The number is captured by value, as the loop changes it.
        for (int32_t slot = 0; slot < static_cast<int32_t>(Slot::Count); ++slot) {
            dispatcher->AddEventHandler(static_cast<Slot>(slot),
                                        [&slots, slot](const AnimEvent&) { slots.push_back(static_cast<Slot>(slot)); });
        }
        target->heard.clear();
        if (c.argument) {
            object->SendMessage(c.method, std::array<Engine::Value, 1>{*c.argument});
        } else {
            object->SendMessage(c.method);
        }
        dispatcher->HandleEventQueue();
        EXPECT_EQ(slots, std::vector<Slot>{c.slot});
        EXPECT_EQ(target->heard, std::vector<std::string>{c.heard});
        // The handlers refer to the list of this round, which ends here, so they must be gone
        // before the next event.
        dispatcher->ClearAllSigSlots();
    }
}

TEST_F(AnimEvents, UseEachRecordAgainAndGiveItBackOnceAndDropTheirHandlersWhenDespawned)
{
    dispatcher->SetTarget(recorder);
    // 600 events out of 200 records: a record not given back in one round would be missing in the
    // next.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < AnimEventPool::MaxPoolSize; ++i) {
            dispatcher->OnHit(i);
        }
        EXPECT_EQ(dispatcher->queued(), AnimEventPool::MaxPoolSize) << "round " << round;
        dispatcher->HandleEventQueue();
    }
    EXPECT_EQ(AnimEventPool::freeCount(), AnimEventPool::MaxPoolSize);
    // Taken straight from the pool, past the dispatcher. The second Destroy must refuse, or the
    // same record would lie in the pool twice and could be handed to two events.
    AnimEvent* const record = AnimEventPool::Create();
    ASSERT_TRUE(record);
    EXPECT_TRUE(AnimEventPool::Destroy(*record));
    EXPECT_FALSE(AnimEventPool::Destroy(*record)) << "already back";
    EXPECT_EQ(AnimEventPool::freeCount(), AnimEventPool::MaxPoolSize);

    int32_t handled = 0;
    dispatcher->AddEventHandler(AnimEventDispatcher::Slot::Hit, [&](const AnimEvent&) { ++handled; });
    dispatcher->OnDespawned();
    // The target is set again because the despawn dropped it; otherwise the event would not be
    // queued and the count of 0 would prove nothing.
    dispatcher->SetTarget(recorder);
    dispatcher->OnHit(1);
    dispatcher->HandleEventQueue();
    EXPECT_EQ(handled, 0) << "the next owner starts without the last one's handlers";
}

class AnimEventsInLua : public Testing::LuaTest {
protected:
    Ref<AnimEventDispatcher> dispatcher = SceneObject::Create("hero")->AddComponent<AnimEventDispatcher>();
    Ref<Recorder> recorder = Create<Recorder>();
};

TEST_F(AnimEventsInLua, ALuaHandlerGetsTheSlotsArgumentsAndItsErrorKeepsTheTargetFromTheRecord)
{
    // The functions must exist before Find looks them up by name. OnLayer takes two arguments: the
    // handler is given the layer and the path apart, not the record.
    Run("heard = '' function OnLayer(id, path) heard = heard .. id .. path end "
        "function OnHit(index) error('no hit ' .. index) end");
    dispatcher->SetTarget(recorder);
    dispatcher->AddEventHandler(AnimEventDispatcher::Slot::SetLayer, LuaFunctor::Find(L, "OnLayer"));
    dispatcher->AddEventHandler(AnimEventDispatcher::Slot::Hit, LuaFunctor::Find(L, "OnHit"));
    dispatcher->OnSetLayer("4 Body");
    dispatcher->OnHit(9);
    dispatcher->HandleEventQueue();
    EXPECT_EQ(log.Take("no hit 9"), 1);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"layer 4 Body"});
    EXPECT_EQ(Run("return heard"), "4Body");
}

TEST(AnimEventText, DescribesAnEngineEvent)
{
    // The type of the argument picks its label, arg_i for a whole number and arg_s for quoted
    // text, and a time of 1 is written without decimals.
    EXPECT_EQ(AnimEventDispatcher::ToString({.time = 0.5F, .method = "OnHit", .argument = Engine::Value(3)}),
              "{ time = 0.5, func = \"OnHit\", arg_i = 3 }");
    EXPECT_EQ(AnimEventDispatcher::ToString({.time = 1, .method = "OnPlaySFX", .argument = Engine::Value("boom")}),
              "{ time = 1, func = \"OnPlaySFX\", arg_s = \"boom\" }");
    EXPECT_EQ(AnimEventDispatcher::ToString({.time = 1, .method = "OnHit", .argument = Engine::Value(-2)}),
              "{ time = 1, func = \"OnHit\", arg_i = -2 }");
    // Empty text counts as no argument, so no arg_s appears.
    EXPECT_EQ(AnimEventDispatcher::ToString({.time = 1, .method = "OnCommand", .argument = Engine::Value("")}),
              "{ time = 1, func = \"OnCommand\" }");
}

} // namespace
