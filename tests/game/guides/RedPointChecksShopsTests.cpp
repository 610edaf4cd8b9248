/*
 * Checks the badges for wearable equipment, free draws, free shop goods and patrol rewards. The
 * fixture fixes the server's clock and loads small tables; each test then receives records whose
 * times are counted back from that clock and calls the checks on them. Where a check takes a bound
 * value, it judges that one piece, gacha or shop item, and with nil it searches for itself.
 * Equipment must be owned before it can be worn or bound, since both refer to it by its id.
 */
#include "devserver/wire/GachaWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Gacha.h"
#include "game/tables/Shop.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

constexpr int32_t kNow = 1'700'000'000;

/// Helmets 11 (quality 2) and 12 (quality 3) fit slots 2 and 3; the amulet 13 fits slot 2 only. Gachas 1 and 2 give a
/// free draw every 100 seconds, gacha 3 none. Gold-shop goods 5, listed, is free once, then once after an advert an
/// hour apart.
class RedPointChecksShopsTest : public ManagerTest {
protected:
    RedPointChecksShopsTest()
    {
        // Quality comes from Item and the slots from Equip, under the same id, so a piece needs a
        // row in both tables.
        LoadTables({{"Equip", "id,type,slot_use\n11,1,2 3\n12,1,2 3\n13,2,2\n"},
                    {"Item", "id,quality\n11,2\n12,3\n13,1\n"},
                    {"Gacha", "id,adv_1\n1,100\n2,100\n3,0\n"},
                    {"Shop", "id,type,free_num,ad_num,ad_CD,hide\n5,2,1,1,3600,1\n"},
                    {"Global", "id,clint_value_1\nAfkTimeMin,10\n"}});
        GameTime::SetServerTime(kNow);
        NetActivityManager::Create();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetGacha::Create();
        NetShop::Create();
    }
    ~RedPointChecksShopsTest() override
    {
        NetShop::Destroy();
        NetGacha::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        NetActivityManager::Destroy();
    }

    /// Owned pieces by id: 1 and 2 are helmets 11, 3 a helmet 12, 4 and 5 amulets.
    void Own()
    {
        Receive(Wire::G2U_ItemList{.equipList = {{.id = 1, .cfgId = 11},
                                                 {.id = 2, .cfgId = 11},
                                                 {.id = 3, .cfgId = 12},
                                                 {.id = 4, .cfgId = 13},
                                                 {.id = 5, .cfgId = 13}}});
    }
    // Each entry is a slot and the id of an owned piece: {2, 4} puts amulet 4 in slot 2.
    void Wear(std::vector<Wire::EquipWepaon> worn) { Receive(Wire::G2U_PlayerData{.equipList = std::move(worn)}); }
    // Looks the piece up among those owned, so Own has to run first.
    static SValue Piece(int64_t id) { return SValue::Ctor(NetItem::sharedInstance().GetEquip(id)); }
};

TEST_F(RedPointChecksShopsTest, TheFirstSlotThatHoldsThePiecesKindDecidesWhetherItIsWorthWearing)
{
    Own();
    struct Case {
        const char* worn;
        std::vector<Wire::EquipWepaon> slots;
        int32_t helmet, betterHelmet;
    };
    // Piece 2 has quality 2 and piece 3 quality 3. Against the worn helmet of quality 2, piece 2
    // is only equal and stays dark, while piece 3 is better and lights. With two amulets there is
    // neither a helmet to beat nor an empty slot, so quality does not help.
    const Case cases[] = {
        {"nothing", {}, 1, 1},
        // Another kind in slot 2 and slot 3 empty: there is room.
        {"an amulet", {{2, 4}}, 1, 1},
        {"two amulets", {{2, 4}, {3, 5}}, 0, 0},
        // An equal helmet in slot 2 decides, though slot 3 is empty.
        {"a helmet", {{2, 1}}, 0, 1},
        {"the better helmet", {{2, 3}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        Wear(c.slots);
        EXPECT_EQ(CheckSlotEquip(Piece(2)), c.helmet);
        EXPECT_EQ(CheckSlotEquip(Piece(3)), c.betterHelmet);
    }
}

TEST_F(RedPointChecksShopsTest, AFreeDrawComesBackAfterItsWaitAndTheFirstGachaIsNeverLookedAt)
{
    const auto gacha = [](int32_t id) { return SValue::Ctor(DBConfig::Gacha::Get(id)); };
    EXPECT_EQ(CheckGachaFree(gacha(2)), 1) << "never drawn";
    EXPECT_EQ(CheckGachaFree(gacha(3)), 0) << "no free draw";
    struct Case {
        int32_t secondsAgo, lit;
    };
    // The wait is adv_1, 100 seconds: after 99 the draw is not back, and at exactly 100 it is.
    for (const Case& c : {Case{99, 0}, Case{100, 1}}) {
        SCOPED_TRACE(c.secondsAgo);
        Receive(Wire::G2U_GachaInfo{.infoList = {{.cfgId = 2, .singleFreeTime = kNow - c.secondsAgo}}});
        EXPECT_EQ(CheckGachaFree(gacha(2)), c.lit);
        // Gacha 1 has never been drawn, but only gacha 2 counts.
        EXPECT_EQ(CheckGachaFree(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksShopsTest, FreeGoodsLightAgainWhenTheAdvertsCoolDownIsOver)
{
    struct Case {
        uint16_t bought;
        int32_t secondsAgo, lit;
    };
    // With nothing bought the free one lights at once, without a wait. After one purchase the
    // advert's turn comes when 3600 seconds have passed, so 3599 is too early. Two purchases use
    // up free_num + ad_num = 1 + 1, and no wait brings the badge back.
    const Case cases[] = {{0, 0, 1}, {1, 3599, 0}, {1, 3600, 1}, {2, 9000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bought << " " << c.secondsAgo);
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 5, .buyCount = c.bought, .time = kNow - c.secondsAgo}}});
        EXPECT_EQ(CheckGoldShopFree(SValue::Ctor(DBConfig::Shop::Get(5))), c.lit);
        EXPECT_EQ(CheckGoldShopFree(SValue::nil), c.lit);
        EXPECT_EQ(CheckDayWelfareFree(SValue::nil), 0) << "another shop";
    }
}

TEST_F(RedPointChecksShopsTest, APatrolLightsOnceItsWholeMinutesReachTheMinimum)
{
    // Patrols begin on a whole minute: 1700000000 / 60 is cut to 28333333, which is 20 seconds
    // before kNow. The clock below is therefore set from begun * 60; counted from kNow, the case
    // of 599 seconds would really be 619 and would light.
    const int32_t begun = kNow / 60;
    struct Case {
        int32_t seconds;
        uint8_t gathered;
        int32_t lit;
    };
    // AfkTimeMin is 10 minutes: 599 seconds are 9 whole minutes and stay dark, 600 are 10 and
    // light. A patrol that already has a gathered count of 1 lights even at 0 seconds.
    for (const Case& c : {Case{599, 0, 0}, Case{600, 0, 1}, Case{0, 1, 1}}) {
        SCOPED_TRACE(c.seconds);
        Receive(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = begun, .patrolNormalCount = c.gathered});
        GameTime::SetServerTime(begun * 60 + c.seconds);
        EXPECT_EQ(CheckPatrolAward(SValue::nil), c.lit);
    }
}

} // namespace
