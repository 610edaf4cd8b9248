/*
 * Checks how integers of any width are narrowed to the fields of a request, and what a refused or
 * unsendable request leaves behind. WideInt is tested alone against six wire widths. The other
 * tests call Send and compare the packets on the wire, the entries of the message log and the
 * shared message instance that carries the values. A value that does not fit changes none of the
 * three, while a missing connection stops only the wire.
 */
#include "devserver/wire/GoldTreeWire.h"
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/StageWire.h"
#include "engine/scene/SceneObject.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/PetMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/debug/NetMessageLog.h"
#include "support/game/NetTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

using namespace TansyGame;
using namespace Testing;
using testing::IsEmpty;

namespace {

// With uint8_t underneath, 200 has to be widened as unsigned. Read as int8 it would be -56 and
// would seem to fit the signed widths only.
enum class Colour : uint8_t { Red = 200 };

/// With the message log attached, as a debug build has it.
class SendTest : public NetTest {
protected:
    /// The names of what the log has recorded as sent, newest first.
    std::vector<std::string> Posted() const
    {
        std::vector<std::string> names;
        for (const Network::NetMessageLog::Msg& entry : record->PostList()) {
            names.push_back(entry.name());
        }
        return names;
    }

    // Built together with the fixture, so the log is attached before a test sends its first
    // request.
    Engine::Ref<Network::NetMessageLog> record =
        Engine::SceneObject::Create("Log")->AddComponent<Network::NetMessageLog>();
};

} // namespace

TEST(WideInt, FitsEachWireWidthUpToItsEdges)
{
    // Which of int8, uint8, int16, uint16, int32 and int64 hold the value.
    struct Case {
        WideInt value;
        const char* name;
        std::array<bool, 6> fits;
    };
    // Both int32 edges are held as int64_t, so that the + 1 and - 1 in the table give 2147483648
    // and -2147483649 instead of overflowing.
    constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
    constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
    // One more than the largest int64, so it fits none of the six widths. A WideInt that kept only
    // the bits and forgot that its source was unsigned would take it for the smallest int64.
    constexpr uint64_t kAboveInt64 = uint64_t{1} << 63;
    // Rows sit on both sides of each edge. A negative value fits signed widths only: -1 misses
    // uint8 and uint16 although its low bits would fill them, and -129 misses int8 as well. 128
    // misses int8 alone. The typed rows show that the width of the source does not matter, only
    // its value.
    const Case cases[] = {
        {0, "0", {true, true, true, true, true, true}},
        {-1, "-1", {true, false, true, false, true, true}},
        {127, "127", {true, true, true, true, true, true}},
        {128, "128", {false, true, true, true, true, true}},
        {-128, "-128", {true, false, true, false, true, true}},
        {-129, "-129", {false, false, true, false, true, true}},
        {255, "255", {false, true, true, true, true, true}},
        {256, "256", {false, false, true, true, true, true}},
        {uint8_t{255}, "uint8 255", {false, true, true, true, true, true}},
        {int8_t{-128}, "int8 -128", {true, false, true, false, true, true}},
        {32767, "32767", {false, false, true, true, true, true}},
        {32768, "32768", {false, false, false, true, true, true}},
        {-32768, "-32768", {false, false, true, false, true, true}},
        {-32769, "-32769", {false, false, false, false, true, true}},
        {65535, "65535", {false, false, false, true, true, true}},
        {65536, "65536", {false, false, false, false, true, true}},
        {kInt32Max, "int32 max", {false, false, false, false, true, true}},
        {kInt32Max + 1, "int32 max + 1", {false, false, false, false, false, true}},
        {kInt32Min, "int32 min", {false, false, false, false, true, true}},
        {kInt32Min - 1, "int32 min - 1", {false, false, false, false, false, true}},
        {uint32_t{4294967295U}, "uint32 max", {false, false, false, false, false, true}},
        {std::numeric_limits<int64_t>::min(), "int64 min", {false, false, false, false, false, true}},
        {std::numeric_limits<int64_t>::max(), "int64 max", {false, false, false, false, false, true}},
        {kAboveInt64, "2^63", {false, false, false, false, false, false}},
        {std::numeric_limits<uint64_t>::max(), "uint64 max", {false, false, false, false, false, false}},
        {Colour::Red, "an enumerator of 200", {false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<bool, 6> fits = {c.value.FitsIn<int8_t>(),  c.value.FitsIn<uint8_t>(),
                                          c.value.FitsIn<int16_t>(), c.value.FitsIn<uint16_t>(),
                                          c.value.FitsIn<int32_t>(), c.value.FitsIn<int64_t>()};
        EXPECT_EQ(fits, c.fits);
    }
    // The same bits read as signed would print -1.
    EXPECT_EQ(WideInt(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(WideInt(int8_t{-128}).As<int8_t>(), -128);
}

TEST_F(SendTest, ARequestGoesOutWithItsValuesThroughTheMessageLogAndIsReset)
{
    // -128 is the lowest int8, so the request is accepted right at the edge of its field.
    EXPECT_TRUE(Send<Msg::U2G_StageRevive>({.type = 1, .count = -128}));
    const std::vector<Wire::U2G_StageRevive> sent = TakeSent<Wire::U2G_StageRevive>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].type, 1);
    EXPECT_EQ(sent[0].count, -128);
    // The instance is shared by all requests of this kind, so a count left in it could leak into
    // the next one.
    EXPECT_EQ(Msg::U2G_StageRevive::sharedInstance().m_count, 0);

    EXPECT_TRUE(Send<Msg::U2G_GuildKickOut>({.userId = std::numeric_limits<int64_t>::max()}));
    EXPECT_EQ(TakeSent<Wire::U2G_GuildKickOut>().at(0).userId, std::numeric_limits<int64_t>::max());

    // Newest first: the kick-out was sent second and leads. The back of the list is therefore the
    // revive, whose entry still holds -128 although the shared instance has been reset since.
    EXPECT_THAT(Posted(), testing::ElementsAre("U2G_GuildKickOut", "U2G_StageRevive"));
    EXPECT_EQ(record->PostList().back().data["count"], Engine::Value(-128));
}

TEST_F(SendTest, AValueThatDoesNotFitItsFieldIsAnErrorAndNothingGoesOut)
{
    struct Case {
        const char* misfit;
        // The call is wrapped so that it runs inside the loop, under its own trace and next to the
        // check of its own error.
        std::function<bool()> send;
    };
    // Each misfit is just past an edge of its field, such as 128 and -129 for int8 or 65536 for
    // uint16. Where there is a second field, its value of 1 fits, so the error can name only the
    // offender. The two largest are shifted as 64-bit values, since 1 << 31 does not fit a plain
    // int.
    const Case cases[] = {
        {"count of 128 does not fit int8", [] { return Send<Msg::U2G_StageRevive>({.type = 1, .count = 128}); }},
        {"type of -129 does not fit int8", [] { return Send<Msg::U2G_StageRevive>({.type = -129, .count = 1}); }},
        {"count of 256 does not fit uint8", [] { return Send<Msg::U2G_GoldShake>({.count = 256}); }},
        {"count of -1 does not fit uint8", [] { return Send<Msg::U2G_GoldShake>({.count = -1}); }},
        {"lv of 65536 does not fit uint16", [] { return Send<Msg::U2G_PetUpLevel>({.cfgId = 1, .lv = 65536}); }},
        {"cfgId of 2147483648 does not fit int32",
         [] { return Send<Msg::U2G_PetUpLevel>({.cfgId = int64_t{1} << 31, .lv = 1}); }},
        {"userId of 9223372036854775808 does not fit int64",
         [] { return Send<Msg::U2G_GuildKickOut>({.userId = uint64_t{1} << 63}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misfit);
        EXPECT_FALSE(c.send());
        // One error for each refusal, with the field, the value and the width in its text.
        EXPECT_EQ(log.Take(c.misfit), 1);
        EXPECT_THAT(TakeSentNames(), IsEmpty());
    }
    // The instance was not touched, so the next request of that kind carries nothing of the refused one.
    EXPECT_EQ(Msg::U2G_StageRevive::sharedInstance().m_type, 0);
    // The lv row gave a valid cfgId of 1, yet the instance still has 0: all fields are checked
    // before the first is written.
    EXPECT_EQ(Msg::U2G_PetUpLevel::sharedInstance().m_cfgId, 0);
    // 255 is the upper edge of uint8 and goes out. The log then holds this request alone, so the
    // refused ones before it were not recorded either.
    EXPECT_TRUE(Send<Msg::U2G_GoldShake>({.count = 255}));
    EXPECT_EQ(TakeSent<Wire::U2G_GoldShake>().at(0).count, 255);
    EXPECT_THAT(Posted(), testing::ElementsAre("U2G_GoldShake"));

    // Every field that does not fit is named, not only the first.
    EXPECT_FALSE(Send<Msg::U2G_StageRevive>({.type = 300, .count = -300}));
    // Both 300 and -300 are outside int8, which makes two errors from one call.
    EXPECT_EQ(log.Take("U2G_StageRevive is not sent"), 2);
}

TEST_F(SendTest, ARequestOutsideAConnectionIsLoggedButNotSent)
{
    // The values fit here, so Send passes its range check and fails only for want of a link. The
    // result is false as for a misfit, but the request is logged and the instance is reset, so
    // false alone does not tell the two apart.
    Networker::sharedInstance().Disconnect();
    EXPECT_FALSE(Send<Msg::U2G_GoldShake>({.count = 3}));
    EXPECT_THAT(Posted(), testing::ElementsAre("U2G_GoldShake"));
    EXPECT_EQ(Msg::U2G_GoldShake::sharedInstance().m_count, 0);
}
