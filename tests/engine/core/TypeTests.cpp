/*
 * Registers a few sample types by name, then creates, fills, reads and calls them through that
 * registry, using generic values in place of C++ types. WriteFields and ReadFields carry whole
 * objects, while a Member found by name reaches a single field, method or property. The samples
 * cover the harder cases: a second base class, a static field, a coroutine, structs within a list
 * and a reference to another object. What does not fit is refused with a ValueError, and its text
 * is checked because it must lead the reader to the spot.
 */
#include "engine/core/Errors.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/types/MathCodecs.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace Armoury {

// The gap before Fine keeps its value apart from its position in the list of names.
enum class Grade { Plain, Fine = 5 };
ENGINE_ENUM(Grade, Plain, Fine);

struct Rune {
    ENGINE_STRUCT(Rune);

    // A single byte, so the conversion from a generic number has a narrow range to enforce: 256 is
    // refused below.
    uint8_t power = 0;
    Color glow;
};

ENGINE_REGISTER(Rune)
{
    type.Field("power", &Rune::power);
    type.Field("glow", &Rune::glow);
}

class Weapon : public Object {
    ENGINE_TYPE(Weapon, Object);

public:
    // Uses both arguments, so a mix-up would show: 10 and "orc" give 10 + 3 = 13.
    int32_t Damage(int32_t base, const std::string& foe) const { return base + static_cast<int32_t>(foe.size()); }
    Routine Sharpen() { co_await NextFrame(); }
    bool isSharp() const { return true; }

    // Registered like any other field, but reached without an object: the test passes an empty
    // target.
    static inline int32_t s_forged = 0;
    Grade grade = Grade::Plain;
};

ENGINE_REGISTER(Weapon)
{
    type.Field("grade", &Weapon::grade);
    type.Field("forged", &Weapon::s_forged);
    type.Method("Damage", &Weapon::Damage);
    type.Method("Sharpen", &Weapon::Sharpen);
    type.Property("sharp", &Weapon::isSharp);
}

// The virtual destructor and the number give this base a size of its own, so that Weapon does not
// start at the same address as Sword.
struct Padding {
    virtual ~Padding() = default;
    int64_t unused = 0;
};

// The registered base is not the first, so reaching its members must move the pointer.
class Sword : public Padding, public Weapon {
    // Names Weapon alone as the base; the registry is told nothing of Padding.
    ENGINE_TYPE(Sword, Weapon);

public:
    std::vector<Rune> runes;
    Ref<Sword> twin;
    Curve swing;
    Color shine;
};

ENGINE_REGISTER(Sword)
{
    type.Field("runes", &Sword::runes);
    type.Field("twin", &Sword::twin);
    type.Field("swing", &Sword::swing);
    type.Field("shine", &Sword::shine);
}

using TypeTest = Testing::EngineTest;
using List = Value::List;
using Map = Value::Map;

TEST_F(TypeTest, MakesAndFillsAnObjectByNames)
{
    const Type* type = Types::Find("Sword");
    // Comparing pointers shows that the short and the qualified name lead to one and the same
    // Type.
    ASSERT_EQ(type, Types::Find("Armoury.Sword"));
    const Ref<Sword> sword = type->Create().As<Sword>();
    // The values are deliberately loose: an enum by its name, a whole number held as a double, a
    // colour as hex text and curve keys as pairs of time and value.
    WriteFields(*sword, Map{{"grade", "Fine"},
                            {"runes", List{Map{{"power", 3.0}, {"glow", "#ff0000"}}}},
                            {"twin", sword},
                            {"swing", List{List{0, 2}, List{1, 4}}}});

    EXPECT_EQ(sword->grade, Grade::Fine);
    EXPECT_EQ(sword->runes.at(0).power, 3);
    EXPECT_EQ(sword->runes.at(0).glow, Color(1, 0, 0, 1));
    EXPECT_EQ(sword->twin, sword);
    // Halfway between the keys (0, 2) and (1, 4).
    EXPECT_FLOAT_EQ(sword->swing.Evaluate(0.5F), 3);

    const Ref<Sword> reread = Create<Sword>();
    WriteFields(*reread, ReadFields(*sword));
    EXPECT_EQ(ReadFields(*reread), ReadFields(*Clone(sword)));
    EXPECT_EQ(reread->swing, sword->swing);
}

TEST_F(TypeTest, ReachesInheritedMethodsAndStatics)
{
    const Ref<Sword> sword = Create<Sword>();
    // Looked up on Sword but declared by Weapon, so the call has to shift the object pointer past
    // Padding before it reaches the method.
    const Member& damage = *sword->GetType().FindMember("Damage");
    EXPECT_EQ(damage.Call(*sword, List{10, "orc"}), Value(13));
    EXPECT_THROW(damage.Call(*sword, List{10}), ValueError);
    // A method that is not static needs an object, and an empty target is refused before the call.
    EXPECT_THROW(damage.Call({}, List{10, "orc"}), ValueError);

    TypeOf<Weapon>().FindMember("forged")->Set({}, 4);
    EXPECT_EQ(Weapon::s_forged, 4);
}

TEST_F(TypeTest, AMemberRefusesWhatItIsNotForAndSaysWhatItIs)
{
    const Ref<Sword> sword = Create<Sword>();
    const Type& type = sword->GetType();
    // The return type is spelled out because a lambda would otherwise return the Member by value.
    // The name must exist, as the result of the search is dereferenced unchecked.
    const auto member = [&](const char* name) -> const Member& { return *type.FindMember(name); };
    // The messages name Weapon, which declares these members, although they are looked up through
    // Sword.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { member("grade").Call(*sword, {}); }, "Weapon.grade: cannot be called"},
        {[&] { member("Sharpen").Call(*sword, {}); }, "Weapon.Sharpen: is a routine: begin it instead"},
        {[&] { const Routine routine = member("Damage").Begin(*sword, {}); }, "Weapon.Damage: is no routine"},
        {[&] { member("Damage").Get(*sword); }, "Weapon.Damage: cannot be read"},
        {[&] { member("sharp").Set(*sword, false); }, "Weapon.sharp: cannot be written"},
        {[&] { member("Damage").Construct({}); }, "Weapon.Damage: is no constructor"},
        {[&] { member("Damage").Call(*sword, List{10}); }, "Weapon.Damage: takes 2 arguments, not 1"},
    };
    for (const auto& [use, refusal] : cases) {
        EXPECT_THAT(use, testing::ThrowsMessage<ValueError>(testing::StrEq(refusal)));
    }
    EXPECT_EQ(member("sharp").Get(*sword), Value(true));
    EXPECT_TRUE(member("Sharpen").isRoutine());
}

TEST_F(TypeTest, ReadsIntoAValueInPlaceWhereItsListFits)
{
    const Ref<Sword> sword = Create<Sword>();
    sword->runes = {Rune{1, Color(1, 0, 0, 1)}, Rune{2, Color(0, 0, 1, 1)}};
    sword->grade = Grade::Fine;
    sword->twin = sword;
    // The flag says whether a second read must reuse the list of the first. Where it is false only
    // the value is compared; the storage may or may not change.
    const std::pair<const char*, bool> cases[] = {
        {"shine", true}, {"runes", true}, {"grade", false}, {"twin", false}, {"swing", false}};
    for (const auto& [name, inPlace] : cases) {
        const Member& member = *sword->GetType().FindMember(name);
        // Begins with a list of the wrong content and length, so the first read has to replace
        // what it finds.
        Value into = List{"stale"};
        member.GetInto(*sword, into);
        EXPECT_EQ(into, member.Get(*sword)) << name;

        // Read again over itself, after a change, as an animation reads a value at every frame.
        sword->shine = Color(0.25F, 0.5F, 0.75F, 1);
        sword->runes[1].power = 7;
        // Taken before the second read, and only where there is an element to point at: an enum or
        // a reference has none.
        const Value* first = into.size() ? &into[0] : nullptr;
        member.GetInto(*sword, into);
        EXPECT_EQ(into, member.Get(*sword)) << name;
        if (inPlace) {
            // An unchanged address of the first element shows that the list was overwritten and
            // not built anew.
            EXPECT_EQ(&into[0], first) << name;
        }
    }
}

TEST_F(TypeTest, RefusesWhatDoesNotFitAndSaysWhere)
{
    // Messages for nested values run from the outside in, as in "Sword.runes: Rune.power". The
    // last case offers a Weapon where a Sword is wanted: an object of the base type does not fit.
    const std::pair<Value::Entry, const char*> cases[] = {
        {{"edge", 1}, "Sword has no field 'edge'"},
        {{"grade", "Epic"}, "Weapon.grade: 'Epic' is none of Plain, Fine"},
        {{"runes", List{Map{{"power", 256}}}}, "Sword.runes: Rune.power: 256 is outside 0 to 255"},
        {{"runes", List{Map{{"power", 1.5}}}}, "expected an integer, found 1.5"},
        {{"runes", List{Map{{"glow", List{1, 1}}}}}, "expected a list of 4"},
        {{"runes", 7}, "Sword.runes: expected a list, found 7"},
        {{"runes", List{"sharp"}}, "Sword.runes: expected a map, found \"sharp\""},
        {{"twin", Create<Weapon>()}, "expected a Sword"},
    };
    for (const auto& [entry, message] : cases) {
        // Every case writes to a new Sword, so a write that failed halfway cannot affect the next.
        // Some entries give only part of the message, hence the search for a substring.
        EXPECT_THAT([&] { WriteFields(*Create<Sword>(), Map{entry}); },
                    testing::ThrowsMessage<ValueError>(testing::HasSubstr(message)));
    }
}

TEST_F(TypeTest, ReadsEachMathValueFromItsShortFormsAndWritesItBackAsItWas)
{
    const auto read = [](std::string_view json) { return Json::Parse(json); };
    // A missing third part is read as zero, but a surplus fourth is refused.
    EXPECT_EQ(FromValue<Vector3>(read("[1, 2]")), Vector3(1, 2, 0));
    EXPECT_THROW(FromValue<Vector3>(read("[1, 2, 3, 4]")), ValueError);
    // Three parts make an opaque colour.
    EXPECT_EQ(FromValue<Color>(read("[0.5, 0.25, 1]")), Color(0.5f, 0.25f, 1, 1));
    // Three numbers are taken as Euler angles in degrees.
    EXPECT_EQ(FromValue<Quaternion>(read("[0, 0, 90]")), Quaternion::Euler(0, 0, 90));

    const Curve curve = FromValue<Curve>(read(R"({"keys": [[0, 1], [1, 3]], "postWrap": "Loop"})"));
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_EQ(curve.keys()[1].value, 3);
    // The text does not mention this side, so it keeps its default.
    EXPECT_EQ(curve.preWrap, CurveWrap::Clamp);
    EXPECT_EQ(curve.postWrap, CurveWrap::Loop);

    const Bounds box({1, 2, 3}, {4, 6, 8});
    EXPECT_EQ(FromValue<Bounds>(ToValue(box)), box);
}

} // namespace Armoury
