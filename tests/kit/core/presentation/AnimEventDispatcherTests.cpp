#include "engine/animation/AnimationClip.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/presentation/AnimEventDispatcher.h"
#include "support/kit/LuaTest.h"

using namespace OrvenKit;

namespace {

/// Writes down what it is given.
class Recorder final : public Object, public IAnimEventInterface {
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
    EXPECT_EQ(AnimEventPool::freeCount(), AnimEventPool::MaxPoolSize);

    EXPECT_FALSE(dispatcher->RemoveEventHandler(AnimEventDispatcher::Slot::Hit, blade));
    EXPECT_TRUE(dispatcher->RemoveEventHandler(AnimEventDispatcher::Slot::BladeBegin, blade));
}

TEST_F(AnimEvents, ReadALayerAndAPathOrDropTheText)
{
    dispatcher->SetTarget(recorder);
    for (const char* text : {"", "7", "seven path", "3 Body/Arm extra"}) {
        dispatcher->OnSetLayer(text);
    }
    dispatcher->HandleEventQueue();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"layer 3 Body/Arm"});
}

TEST_F(AnimEvents, ShareTwoHundredRecordsAndGiveThemBackWhenDespawned)
{
    dispatcher->SetTarget(recorder);
    for (int i = 0; i < AnimEventPool::MaxPoolSize + 1; ++i) {
        dispatcher->OnHit(i);
    }
    EXPECT_EQ(dispatcher->queued(), AnimEventPool::MaxPoolSize) << "the 201st is dropped";
    dispatcher->OnDespawned();
    EXPECT_EQ(AnimEventPool::freeCount(), AnimEventPool::MaxPoolSize);
    EXPECT_FALSE(dispatcher->target());
}

class AnimEventsInLua : public Testing::LuaTest {
protected:
    Ref<AnimEventDispatcher> dispatcher = SceneObject::Create("hero")->AddComponent<AnimEventDispatcher>();
    Ref<Recorder> recorder = Create<Recorder>();
};

TEST_F(AnimEventsInLua, ALuaHandlerGetsTheSlotsArgumentsAndItsErrorKeepsTheTargetFromTheRecord)
{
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
    EXPECT_EQ(AnimEventDispatcher::ToString({.time = 0.5F, .method = "OnHit", .argument = Engine::Value(3)}),
              "{ time = 0.5, func = \"OnHit\", arg_i = 3 }");
    EXPECT_EQ(AnimEventDispatcher::ToString({.time = 1, .method = "OnPlaySFX", .argument = Engine::Value("boom")}),
              "{ time = 1, func = \"OnPlaySFX\", arg_s = \"boom\" }");
}

} // namespace
