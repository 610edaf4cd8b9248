/*
 * Looks up types and reaches their members by name, using two small probe types registered here.
 * The registrations supply the names that the tests pass as strings, and values are converted on
 * the way in. A failed access shows as false or a null value, and several of the failures are also
 * matched against the exact log message, which spells out the arguments.
 */
#include "engine/core/types/Register.h"
#include "kit/base/runtime/types/Reflection.h"
#include "support/kit/KitTest.h"

namespace Probes {

struct Gauge {
    ENGINE_STRUCT(Gauge);

    static int32_t Twice(int32_t value) { return 2 * value; }
    int32_t Add(int32_t amount) { return level += amount; }
    int32_t doubled() const { return Twice(level); }

    static inline int32_t limit = 0;
    static constexpr int32_t kVersion = 3;
    int32_t level = 0;
    bool lit = false;
    std::string label;
};

// Has no members of its own, so whatever is reached through it comes from the base.
struct FuelGauge : Gauge {
    ENGINE_STRUCT(FuelGauge, Gauge);
};

ENGINE_REGISTER(Gauge)
{
    type.Field("limit", &Gauge::limit);
    type.Field("kVersion", &Gauge::kVersion);
    type.Field("level", &Gauge::level);
    type.Field("lit", &Gauge::lit);
    type.Field("label", &Gauge::label);
    // Registered with a getter alone, which is why setting it by name fails.
    type.Property("doubled", &Gauge::doubled);
    type.Method("Twice", &Gauge::Twice);
    type.Method("Add", &Gauge::Add);
}

ENGINE_REGISTER(FuelGauge) {}

} // namespace Probes

namespace OrvenKit {
namespace {

using namespace Utils;
using Probes::FuelGauge;
using Reflection = Testing::KitTest;

TEST_F(Reflection, FindsTypesByAlternativesAndPatterns)
{
    const Type* fuel = &Engine::TypeOf<FuelGauge>();
    // The first alternative that names a type wins, so FuelGauge is found before Gauge. A leading
    // bar finds nothing, even with a valid name after it.
    EXPECT_EQ(FindType("Nothing||Probes.FuelGauge|Probes.Gauge"), fuel);
    EXPECT_EQ(FindType("Probes.F*e"), fuel);
    EXPECT_EQ(FindType("|Probes.Gauge"), nullptr);
}

TEST_F(Reflection, ReachesStaticMembers)
{
    EXPECT_TRUE(RflxSetValue("Probes.Gauge", "limit", "5"));
    // Text that does not parse as a number gives false without an error in the log, and the 5 set
    // before stays.
    EXPECT_FALSE(RflxSetValue("Probes.Gauge", "limit", "five"));
    EXPECT_EQ(RflxGetValue("Probes.Gauge", "limit"), Value(5));
    EXPECT_EQ(RflxStaticCall("Probes.FuelGauge", "Twice", {4}), Value(8));
    EXPECT_TRUE(log.errors().empty());

    EXPECT_FALSE(RflxSetValue("Probes.Gauge", "kVersion", 4));
    EXPECT_EQ(log.Take(R"(RflxSetValue( "Probes.Gauge", "kVersion", 4, null ) failed!)"), 1);
    EXPECT_TRUE(RflxGetValue("Probes.FuelGauge", "limit", "Game").isNull());
    EXPECT_EQ(log.Take(R"(RflxGetValue( "Probes.FuelGauge", "limit", "Game" ) failed!)"), 1);

    // The scope needs a name to last to the end of the test. The call fails because Add needs an
    // object, and its message is still written.
    const DisableRflxErrorScope expected;
    RflxStaticCall("Probes.Gauge", "Add");
    EXPECT_TRUE(log.Contains(R"(RflxStaticCall( "Probes.Gauge", "Add", null, "" ) failed!)"));
}

TEST_F(Reflection, ReachesInstanceMembersAndConvertsValues)
{
    FuelGauge gauge;
    const Instance owner(Engine::TypeOf<FuelGauge>(), &gauge);
    // With no type name the owner supplies the type. 2.5 is stored as 2, so adding 1 gives 3 and
    // doubled gives 6.
    EXPECT_TRUE(RflxSetValue(nullptr, "level", 2.5, owner));
    EXPECT_TRUE(RflxSetValue(nullptr, "lit", "True", owner) && gauge.lit);
    EXPECT_TRUE(RflxSetValue(nullptr, "label", 12, owner) && gauge.label == "12");
    EXPECT_FALSE(RflxSetValue(nullptr, "doubled", 1, owner));
    EXPECT_EQ(RflxCall(owner, "Add", {1}), Value(3));
    EXPECT_EQ(RflxGetValue(nullptr, "doubled", owner), Value(6));
    EXPECT_TRUE(RflxCall({}, "Add").isNull());
}

} // namespace
} // namespace OrvenKit
