/*
 * Attaches small Lua scripts to scene objects as components and checks when their functions run
 * and what the host can call. The scripts note what happens in a global table, Steps, which a test
 * joins into one line of text and compares. Steps must be made before such a script is attached,
 * because activation already runs OnCreate. Tests then advance by a counted number of frames, so
 * the ticks and the end of a wait can be worked out.
 */
#include "engine/scene/SceneObject.h"
#include "kit/core/lua/behaviour/LuaBehaviour.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "support/kit/LuaTest.h"

namespace OrvenKit {
namespace {

class LuaBehaviours : public Testing::LuaTest {
protected:
    /// Made on an inactive object, given its script, then activated, as host code does.
    Ref<LuaBehaviour> Attach(std::string_view script, std::string_view name = "Scripted.lua")
    {
        if (!script.empty()) {
            WriteAsset("LuaRoot/" + std::string(name), script);
        }
        const Ref<SceneObject> object = SceneObject::Create("scripted");
        // Kept inactive until the path is set, since activation is what loads the script and runs
        // OnCreate.
        object->SetActive(false);
        const Ref<LuaBehaviour> behaviour = object->AddComponent<LuaBehaviour>();
        behaviour->SetSourcePath(script.empty() ? "" : name);
        object->SetActive(true);
        return behaviour;
    }

    // Fails in Lua unless a chunk has made Steps, since table.concat takes no nil.
    std::string Steps() { return Run("return table.concat(Steps, ' ')"); }
};

TEST_F(LuaBehaviours, CallTheScriptsStepsAndOfferItsOtherFunctions)
{
    Run("Steps = {}");
    const Ref<LuaBehaviour> behaviour = Attach(R"(
        local function note(step) Steps[#Steps + 1] = step end
        function OnCreate() note('create:' .. tostring(rawequal(this, _ENV[0]))) end
        function OnBegin() note('begin') end
        function OnTick() note('tick') end
        function OnActivate() note('on') end
        function OnDeactivate() note('off') end
        function OnTeardown() note('teardown') end
        function _Count() note('count') end
        function Greet(name) return 'hello ' .. name .. tostring(rawequal(this, _ENV.this) and transform ~= nil) end
    )");
    RunFrames(2);
    // Disabling notes the off; the destruction further down adds teardown but no second off.
    behaviour->SetEnabled(false);
    EXPECT_EQ(behaviour->GetMethod("Greet").RInvoke<std::string>("you"), "hello youtrue");

    std::vector<std::string> names;
    const std::optional<std::vector<LuaBehaviour::FuncInfo>> methods = behaviour->GetMethods();
    for (const LuaBehaviour::FuncInfo& method : methods.value()) {
        names.push_back(method.Key);
    }
    // The names come in byte order, so the underscore of _Count sorts after the capitals. The
    // local note is not listed, while the routine functions are, though the script does not define
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"Greet", "OnActivate", "OnBegin", "OnCreate", "OnDeactivate",
                                               "OnTeardown", "OnTick", "StartRoutine", "StopAllRoutines", "StopRoutine",
                                               "WaitForFrameEnd", "WaitForFrames", "WaitForTime", "_Count"}));
    DestroyNow(behaviour->sceneObject());
    EXPECT_EQ(Steps(), "create:true on begin tick tick off teardown");

    // Without a script it runs and calls nothing.
    const Ref<LuaBehaviour> bare = Attach("");
    RunFrames(1);
    EXPECT_FALSE(bare->GetMethods().has_value());
}

TEST_F(LuaBehaviours, EachComponentHasGlobalsOfItsOwnThoughTheyRunOneFile)
{
    const std::string_view counter = "function OnTick() ticks = (ticks or 0) + 1 end function Ticks() return ticks end";
    const Ref<LuaBehaviour> first = Attach(counter, "Counter.lua");
    const Ref<LuaBehaviour> second = Attach(counter, "Counter.lua");
    // Had the two shared their globals, both would read 6.
    RunFrames(3);
    EXPECT_EQ(first->GetMethod("Ticks").RInvoke<int32_t>(), 3);
    EXPECT_EQ(second->GetMethod("Ticks").RInvoke<int32_t>(), 3);
    EXPECT_EQ(Run("return ticks"), "nil");

    // A new machine loads the script again at the next step, with fresh globals.
    Reopen();
    RunFrames(1);
    EXPECT_EQ(first->GetMethod("Ticks").RInvoke<int32_t>(), 1);
}

TEST_F(LuaBehaviours, RoutinesWaitForTheComponentsFramesAndItsGameTime)
{
    options.drivenFrameSeconds = 0.25;
    Restart();
    Reopen();
    // Made after Reopen, as a new machine starts with fresh globals.
    Run("Steps = {}");
    const Ref<LuaBehaviour> behaviour = Attach(R"(
        local function note(step) Steps[#Steps + 1] = step end
        function OnCreate()
            note(StartRoutine(function()
                note('a') WaitForTime(0.625) note('b') WaitForTime(0.625) note('c') WaitForFrames(2) note('d')
            end))
            note(StartRoutine(42))
            StopRoutine(0) StopRoutine(99)
            doomed = StartRoutine(function() WaitForFrames(1) note('never') end)
            StartRoutine(function() WaitForFrameEnd() error('routine failed') end)
        end
        function OnTick() if doomed then StopRoutine(doomed) doomed = nil end end
    )");
    EXPECT_EQ(log.Take("argument #1 is not a function"), 1);
    // The routines' threads live in the registry alone.
    LuaBinder::GC(L, LuaBinder::LUA_GC::Collect);
    // 0.625 s is two and a half frames of 0.25 s, so b comes with the third. A routine runs up to
    // its first wait inside StartRoutine, which puts a before the routine's number, 1; the 0
    // answers the call given 42.
    RunFrames(3);
    EXPECT_EQ(Steps(), "a 1 0 b");
    EXPECT_EQ(log.Take("routine failed"), 1);
    RunFrames(1);
    EXPECT_EQ(Steps(), "a 1 0 b");
    // Game time runs on while the component is off: the two enabled frames since b make only 0.5
    // s, yet c comes with the first frame after enabling. WaitForFrames(2) then puts d two frames
    // later.
    behaviour->SetEnabled(false);
    RunFrames(5);
    behaviour->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Steps(), "a 1 0 b c");
    RunFrames(1);
    EXPECT_EQ(Steps(), "a 1 0 b c");
    RunFrames(1);
    EXPECT_EQ(Steps(), "a 1 0 b c d");
}

TEST_F(LuaBehaviours, AWaitOutsideARoutineDoesNotWait)
{
    const Ref<LuaBehaviour> behaviour = Attach("function Try() WaitForFrames(1) WaitForTime(1) return 'went on' end "
                                               "function Frame() WaitForFrameEnd() end");
    // Both waits return at once here, whereas WaitForFrameEnd raises an error, so its Invoke
    // answers false.
    EXPECT_EQ(behaviour->GetMethod("Try").RInvoke<std::string>(), "went on");
    EXPECT_FALSE(behaviour->GetMethod("Frame").Invoke());
    EXPECT_EQ(log.Take("attempt to yield from outside a coroutine"), 1);
}

} // namespace
} // namespace OrvenKit
