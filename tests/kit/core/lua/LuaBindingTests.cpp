/*
 * Registers a few C++ types with the engine's reflection, lets Lua chunks define them through
 * LuaBinder, and checks what scripts can then reach. A member has to pass both steps: the
 * registration blocks name it for the engine, and a chain of calls such as the one in kDefineLamp
 * picks it for scripts. Results come back as text from Run, and refusals are counted in the log.
 * The last test covers the functions that suspend a coroutine and tell the time.
 */
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "kit/core/lua/values/LuaReferences.h"
#include "support/kit/LuaTest.h"

#include <gmock/gmock.h>

namespace Workshop::Tools {

// Bright is 5 and not 1, so a script that got the position in place of the value would be noticed.
enum class Shade : int32_t { Dim, Bright = 5 };
ENGINE_ENUM(Shade, Dim, Bright);
ENGINE_REGISTER_ENUM(Shade);

class Fixture : public Engine::Object {
    ENGINE_TYPE(Fixture, Engine::Object);

public:
    int32_t screws = 4;
};

class Lamp : public Fixture {
    ENGINE_TYPE(Lamp, Fixture);

public:
    Lamp() { ++made; }
    // Both constructors count in made, which is never lowered when a lamp goes.
    Lamp(int32_t watts, std::string label) : watts(watts), label(std::move(label)) { ++made; }

    float brightness() const { return static_cast<float>(watts) / 10; }
    void SetBrightness(float value) { watts = static_cast<int32_t>(value * 10); }
    // Answers the new wattage: 70 boosted by 2 three times gives 76.
    int32_t Boost(int32_t by, int32_t times) { return watts += by * times; }
    void Burst() { throw std::runtime_error("the bulb burst"); }
    static int32_t Made() { return made; }

    int32_t watts = 40;
    std::string label;
    Shade shade = Shade::Dim;
    static inline int32_t made = 0;
};

// Has Fixture as an indirect base only, which BaseClass must refuse.
class DeskLamp : public Lamp {
    ENGINE_TYPE(DeskLamp, Lamp);
};

/// Made only with a wattage, and showing its heat to scripts without letting them change it.
class Bulb : public Engine::Object {
    ENGINE_TYPE(Bulb, Engine::Object);

public:
    explicit Bulb(int32_t watts) : watts(watts) {}

    int32_t heat() const { return watts * 2; }

    int32_t watts;
};

ENGINE_REGISTER(Fixture)
{
    type.Field("screws", &Fixture::screws);
}

ENGINE_REGISTER(Lamp)
{
    // The constructor without arguments is not listed, yet `:ctor()` finds it for Lamp; Bulb has
    // none, and there the same call answers false.
    type.Constructor<int32_t, std::string>();
    type.Field("watts", &Lamp::watts);
    type.Field("label", &Lamp::label);
    type.Field("shade", &Lamp::shade);
    type.Field("made", &Lamp::made);
    type.Property("brightness", &Lamp::brightness, &Lamp::SetBrightness);
    type.Method("Boost", &Lamp::Boost);
    type.Method("Burst", &Lamp::Burst);
    type.Method("Made", &Lamp::Made);
}

ENGINE_REGISTER(DeskLamp) {}

ENGINE_REGISTER(Bulb)
{
    type.Constructor<int32_t>();
    // With no setter given, the property is read-only; watts is not registered at all.
    type.Property("heat", &Bulb::heat);
}

} // namespace Workshop::Tools

namespace OrvenKit {
namespace {

using LuaBinding = Testing::LuaTest;
using testing::HasSubstr;
using Workshop::Tools::Lamp;

// A member is named alone or with its C++ type or signature, and a second argument renames it for
// scripts, so label is read as name. Constructors with arguments appear as new_ and their number
// of parameters: "int, string" becomes new_2.
constexpr std::string_view kDefineLamp = R"lua(
    LuaBinder.DefineClass("Workshop.Tools.Lamp")
        :ctor():ctor("int, string")
        :field("watts"):field("string label", "name"):field("shade"):sfield("made")
        :prop("brightness"):method("int Boost(int, int)"):method("Burst"):smethod("int Made()")
        :EndDefine()
    Lamp = Workshop.Tools.Lamp
)lua";

TEST_F(LuaBinding, AClassIsFiledUnderItsNamespaceAndReachesItsMembers)
{
    // The count is static and outlives a script machine, so lamps made by other tests would show
    // in it.
    Lamp::made = 0;
    Run(kDefineLamp);
    // The metatable, which carries the defining calls, is filed beside the class with an @ before
    // its name. Only the inner namespace table holds its full name, so the outer one gives nil.
    EXPECT_EQ(Run("return rawequal(Workshop.Tools['@Lamp'], getmetatable(Lamp))"), "true");
    EXPECT_EQ(Run("return Workshop.Tools.__NAMESPACE_FULLNAME__ .. tostring(rawget(Workshop, "
                  "'__NAMESPACE_FULLNAME__'))"),
              "Workshop.Toolsnil");
    // A class already defined is answered as its class table.
    EXPECT_EQ(Run("return rawequal(LuaBinder.DefineClass('Workshop.Tools.Lamp'), Workshop.Tools.Lamp)"), "true");

    // Made by the default constructor, by the one with arguments, and by the host.
    EXPECT_EQ(Run("local lamp = getmetatable(Lamp)() lamp.watts = 60.9 lamp.brightness = lamp.brightness + 1 "
                  "return lamp.watts .. ' ' .. lamp:Boost(2, 3) .. ' ' .. lamp.shade"),
              "70 76 0");
    EXPECT_EQ(Run("local desk = Lamp.new_2(25, 'desk') desk.name = desk.name .. '!' return desk.name .. desk.watts"),
              "desk!25");
    const Ref<Lamp> hostLamp = Engine::Ref<Lamp>(new Lamp(7, "host"));
    Run("function Label(lamp) return lamp.name .. Workshop.Tools.Lamp.made .. Workshop.Tools.Lamp.Made() end");
    // Three lamps were made since the reset, and the static field and the static method both say
    // so: "host" with 3 and 3.
    EXPECT_EQ(LuaFunctor::Find(L, "Label").RInvoke<std::string>(hostLamp), "host33");

    // A base class lends its members once it is linked, and only the direct base may be.
    Run("Fixture = LuaBinder.DefineClass('Workshop.Tools.Fixture'):field('screws'):EndDefine() "
        "LuaBinder.BaseClass(LuaBinder.DefineClass('Workshop.Tools.DeskLamp'), Fixture)");
    EXPECT_EQ(log.Take("\"Workshop.Tools.DeskLamp\" is not base on \"Workshop.Tools.Fixture\"!"), 1);
    EXPECT_EQ(Run("LuaBinder.BaseClass(getmetatable(Lamp), 'Workshop.Tools.Fixture') return Lamp.new().screws"), "4");
}

TEST_F(LuaBinding, WhatIsNotRegisteredIsLoggedAndNoScriptCanAddIt)
{
    Run(kDefineLamp);
    EXPECT_EQ(Run("local lamp = Lamp.new() lamp.colour = 'red' return lamp.colour"), "nil");
    // One line for the write and one for the read.
    EXPECT_EQ(log.Take("can't find 'colour' class variable. (forgot registering class variable ?)"), 2);
    EXPECT_EQ(Run("Lamp.Boost = nil return type(Lamp.Boost)"), "function");

    // Burst returns void, so the caught exception leaves the script with no result, not even a
    // nil.
    EXPECT_EQ(Run("return select('#', Lamp.new():Burst())"), "0");
    EXPECT_EQ(log.Take("the bulb burst"), 1);
    EXPECT_EQ(log.Take("InvokeInstanceMethod: Burst"), 1);
    EXPECT_EQ(Run("return Lamp.Boost(5, 1, 1)"), "nil");
    EXPECT_EQ(Run("return 2^40 + 0.5"), "1099511627776.5") << "a number is told to fourteen digits";
    EXPECT_EQ(Run("return 'a\\0b'"), std::string("a\0b", 3)) << "a text is read whole, past a zero byte";
    // The chunk fails here, and Run gives back the error's text.
    EXPECT_THAT(Run("return Lamp.watts"), HasSubstr("no class at first argument. (forgot ':' expression ?)"));

    const struct {
        std::string_view chunk;
        std::string_view logged;
    } refusals[] = {
        {"return LuaBinder.DefineClass('Workshop.Tools.Lantern')", "Define class failed! Workshop.Tools.Lantern"},
        {"return getmetatable(Lamp):field('int label')",
         "There is no such field: label with type int in Workshop.Tools.Lamp"},
        {"return getmetatable(Lamp):field('wick')", "There is no such field: wick in Workshop.Tools.Lamp"},
        {"return getmetatable(Lamp):method('void Dim()')",
         "There is no such method: void Dim() in Workshop.Tools.Lamp"},
        {"return LuaBinder.DefineEnum('Workshop.Tools.Lamp')", "enum type not found: Workshop.Tools.Lamp"},
        {"return LuaBinder.BaseClass({}, Lamp)", "Set base class failed! no class's metatable specified!"},
    };
    // BaseClass still answers a table, whose text ends in an address that changes from run to run,
    // so only the first three letters are compared.
    for (const auto& refusal : refusals) {
        EXPECT_EQ(Run(refusal.chunk).substr(0, 3),
                  refusal.chunk.find("BaseClass") != std::string_view::npos ? "tab" : "nil")
            << refusal.chunk;
        EXPECT_EQ(log.Take(refusal.logged), 1) << refusal.chunk;
    }
    // Clears these lines from the log without counting them.
    log.Take("class type not found");
    // One list names an unknown type; the other a known type that no constructor of Lamp takes
    // alone.
    EXPECT_EQ(Run("return getmetatable(Lamp):ctor('int, Wick')"), "false");
    EXPECT_EQ(Run("return getmetatable(Lamp):ctor('string')"), "false");
}

TEST_F(LuaBinding, AClassKeepsWhatItCannotDoFromScripts)
{
    Run("LuaBinder.DefineClass('Workshop.Tools.Bulb'):prop('heat'):EndDefine() Bulb = Workshop.Tools.Bulb");
    EXPECT_EQ(Run("return getmetatable(Bulb):ctor()"), "false") << "it has no constructor without arguments";
    EXPECT_EQ(Run("getmetatable(Bulb):ctor('int') local bulb = Bulb.new_1(30) bulb.heat = 5 return bulb.heat"), "60")
        << "a property without a setter is not written";

    // A method of an object that has gone answers one nil, as a call that failed does.
    Run(kDefineLamp);
    Run("function Keep(lamp) kept = lamp end");
    const Ref<Lamp> lamp = Engine::Ref<Lamp>(new Lamp(7, "gone"));
    LuaFunctor::Find(L, "Keep").Invoke(lamp);
    // The script's global still holds its value for the lamp after this, so the call below reaches
    // for an object that is no longer there.
    DestroyNow(lamp);
    EXPECT_EQ(Run("return select('#', kept:Boost(1, 1))"), "1");
}

TEST_F(LuaBinding, AliasesEnumerationsAndTheUsingList)
{
    Run("LuaBinder.DefineClass('Workshop.Tools.Lamp', 'Light'):EndDefine() "
        "LuaBinder.DefineEnum('Workshop.Tools.Shade') LuaBinder.DefineEnum('Workshop.Tools.Shade', 'Tint')");
    // An enumeration defined without an alias is filed under its full name as a single key, hence
    // the brackets. Bright gives 5 and Dim gives 0, after the class's alias.
    EXPECT_EQ(Run("local tools = Workshop.Tools "
                  "return tools.Light.__name .. tools['Workshop.Tools.Shade'].Bright .. tools.Tint.Dim"),
              "Light50");
    EXPECT_EQ(Run("Workshop.Tools.Tint = nil LuaBinder.DefineEnum('Tint') return Workshop.Tools.Tint.Dim"), "0")
        << "an alias names the type from then on";
    EXPECT_EQ(Run("return rawequal(select(2, LuaBinder.IsClassDefined('Light')), Workshop.Tools.Light)"), "true");
    // Defined with an alias, the class is known by that alone.
    EXPECT_EQ(Run("return LuaBinder.IsClassDefined('Workshop.Tools.Lamp')"), "false");
    // Using lets the short name find the type, which is then filed under the short name.
    EXPECT_EQ(Run("LuaBinder.Using('Workshop.Tools') LuaBinder.DefineEnum('Shade') "
                  "return Workshop.Tools.Shade.Bright"),
              "5");
    EXPECT_EQ(Run("return LuaBinder.IsClassDefined(5)"), "false");
    EXPECT_EQ(Run("return LuaBinder.IsClassDefined({})"), "false");
    EXPECT_EQ(Run("return LuaBinder.ListAllCachedType().Workshop[1]"), "Workshop.Tools.Lamp");
    EXPECT_EQ(Run("LuaBinder.ClearHostTypeCache() return LuaBinder.ListAllCachedType()"), "nil");
}

TEST_F(LuaBinding, ThreadFunctionsSuspendACoroutineAndFailOutsideOne)
{
    // Each of the four functions suspends once, so the fourth call returns before the fourth step
    // is added. The length, 3, is taken before the fifth call lets the coroutine finish with
    // "done".
    EXPECT_EQ(Run("local steps = {} "
                  "local co = coroutine.wrap(function() for _, wait in ipairs({yield, sleep, LuaThread.WaitFrame, "
                  "LuaThread.WaitTime}) do wait(3) steps[#steps + 1] = 'x' end return 'done' end) "
                  "for i = 1, 4 do co() end return #steps .. co()"),
              "3done");
    EXPECT_THAT(Run("yield(1)"), HasSubstr("attempt to yield from outside a coroutine"));
    EXPECT_EQ(Run("return select('#', LuaThread.GetRunTime()) + select('#', LuaThread.GetSourceFile()) + "
                  "select('#', LuaThread.TlsGetValue('k'))"),
              "0");
    EXPECT_EQ(Run("return LuaThread.InvokeCallback('f')"), "false");
    // Tells two things at once: a Lua with math.type would give 1, and a time that is not a whole
    // number would leave a fraction.
    EXPECT_EQ(Run("return math.type and 1 or LuaThread.GetTime() % 1 + LuaThread.GetElapsedTime() % 1"), "0");
    RunFrames(2);
    // The script's figure is whole, so it may differ from the exact one by up to a millisecond.
    EXPECT_NEAR(std::stod(Run("return LuaThread.GetElapsedTime()")), static_cast<double>(Engine::Time::delta()) * 1000,
                1)
        << "the last frame's time, in milliseconds";
}

} // namespace
} // namespace OrvenKit
