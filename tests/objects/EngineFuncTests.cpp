/*
 * Checks how a function event runs its list of calls on a scene component and settles on one
 * result. Greeter's methods are found by the names registered for them, so an entry holds the
 * object, a method name and an optional authored argument. The listeners run on the same Args
 * after the calls, which lets them alter what was answered.
 */
#include "engine/core/types/Register.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "objects/actions/EngineEvents.h"
#include "support/engine/EngineTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

/// What a designer's function event reaches.
class Greeter final : public Behaviour {
    ENGINE_TYPE(Greeter, Behaviour);

public:
    std::string Greet(const std::string& name) { return "hello " + name; }
    std::string Name() { return "ann"; }
    void Nod() { ++nods; }

    int32_t nods = 0;
};

ENGINE_REGISTER(Greeter)
{
    type.Method("Greet", &Greeter::Greet);
    type.Method("Name", &Greeter::Name);
    type.Method("Nod", &Greeter::Nod);
}

class EngineFunctions : public Testing::EngineTest {
protected:
    Ref<Greeter> greeter = SceneObject::Create("greeter")->AddComponent<Greeter>();
};

TEST_F(EngineFunctions, CallsGetTheArgumentsAndTheLastThatAnswersGivesTheResult)
{
    EngineFunc_String_String greet;
    // An empty Value lets the passed argument through, so the first call answers "hello cy". Nod
    // returns nothing and leaves that standing, then the last call replaces it with "hello bob".
    greet.calls = {{greeter, "Greet", Value()}, {greeter, "Nod", Value()}, {greeter, "Greet", Value("bob")}};
    EngineFunc_String_String::Args args;
    args.arg0 = "cy";
    greet.Invoke(args);
    EXPECT_EQ(args.ret, "hello bob") << "an authored argument stands in for the passed one, and nothing keeps it";
    EXPECT_EQ(greeter->nods, 1);

    // Leaves the one call without an authored argument. args still holds "hello bob", which that
    // call must replace before the listener appends to it.
    greet.calls.resize(1);
    greet.listeners.Add([](EngineFunc_String_String::Args& heard) { heard.ret += "!"; });
    greet.Invoke(args);
    EXPECT_EQ(args.ret, "hello cy!") << "listeners come after the calls and may change the result";
    args.Clear();
    EXPECT_TRUE(args.arg0.empty() && args.ret.empty());

    EngineFunc_String name;
    name.calls = {{greeter, "Name", Value()}, {greeter, "Wave", Value()}};
    EngineFunc_String::Args answer;
    name.Invoke(answer);
    EXPECT_EQ(answer.ret, "ann") << "a call that fails leaves the answer as it was";
    EXPECT_EQ(log.Take("greeter has no method 'Wave'"), 1);
}

} // namespace
