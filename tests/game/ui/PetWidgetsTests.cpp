/*
 * Puts pet cards, skill slots, fight places, the pet factory and the pet choice into one window
 * and checks what they show and send. State goes in as server messages, or straight into the
 * player's level, and is held by NetPlayer, NetPet and NetMedal. A test then hands a widget its
 * data with SetInfo, SetData, ShowUI or Show, lets it settle, and reads, taps or counts running
 * effects. Server time starts at a fixed moment, so a production's end is given relative to it.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/PetWire.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/net/GameTime.h"
#include "game/tables/economy/VipEffect.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIWindow.h"
#include "game/ui/widgets/growth/PetWidgets.h"
#include "objects/vfx/GOU_VFXPlayer.h"

namespace TansyGame {
namespace {

using namespace DevServer::Wire;

// The server time that every test starts from. An end of kNow + 2 therefore reads as two seconds
// left, and an end of kNow is already reached.
constexpr int32_t kNow = 1'700'000'000;

// The widgets stand side by side, so one test can fill several without hiding any. PreviewProbe
// and SlotProbe are bare windows, enough to see whether a tap opened the window in question.
constexpr std::string_view kCells = R"(
use "ui"
local pets = require "petcells"
template("UI/Window/Prefabs/PetCells", box "PetCells" {
    component "CommonBgWindow" {},
    column "Cells" {
        size = {960, 1800}, at = "top", pos = {0, -40}, spacing = 16,
        row "Cards" {size = {940, 420}, spacing = 20, pets.card "Locked" {}, pets.card "Active" {}},
        row "Places" {size = {940, 380}, spacing = 20,
            pets.fightPlace "Place0" {}, pets.fightPlace "Place1" {}, pets.fightPlace "Place2" {}},
        row "Slots" {size = {940, 220}, spacing = 20, pets.slot "Empty" {}, pets.slot "Rolled" {}, pets.slot "Shut" {},
            pets.choice "Choice" {}},
        pets.factory "Factory" {},
    },
})
template("UI/Window/Prefabs/PreviewProbe", box "PreviewProbe" {component "CommonBgWindow" {}})
template("UI/Window/Prefabs/SlotProbe", box "SlotProbe" {component "CommonBgWindow" {}})
)";

/// Pet 1 takes 10 of item 101 to activate and has slots 1 (from pet level 1) and 2 (from level 5). Fight places
/// open at level 1, at level 10 with medal level 1, and at level 20 with medal level 3. Factories 1 and 3 open at
/// level 5, factory 4 there only with card 9; a run of factory 1 takes a minute and costs 2 of item 101, or 6 in
/// continuous mode.
class PetWidgets : public Testing::BattleWindowTest {
protected:
    // Tables come first, since the managers and widgets read them. The server time is set before
    // the player, pet and medal managers are made, and the window is opened last.
    PetWidgets()
    {
        // In PetsUnlockLv each pair is a player level and a medal level, one pair for each fight
        // place in order: "10 1" asks level 10 and medal 1 of place 1. In PetsGacha, cost_num and
        // cost_time belong to a single run, overclock_cost and overclock_num to a continuous one.
        RestartWith({{"templates/petcells.lua", std::string(kCells)}},
                    {{"Pets", "id,name,quality,show_res,tag,activate_item,activate_num,slot_max\n"
                              "1,2003001,20,Item/egg,1,101,10,2\n2,2003002,30,Item/egg,2,101,10,0\n"},
                     {"PetsSlot", "id,pets_id,order,unlock_lv\n101,1,1,1\n102,1,2,5\n"},
                     {"PetsEffect", "id,name,icon,quality\n1001,2003001,Skill/fire,40\n"},
                     {"PetsGacha",
                      "id,name,des,cost_item,cost_num,cost_time,count_limt,overclock_cost,overclock_num,"
                      "unlock_lv,des_lv,immediately,unlock_card,des_card\n"
                      "1,2003001,2003002,101,2,1,5,6,3,5,1513003,3,,\n3,2003003,2003002,101,2,1,5,6,3,5,1513003,3,,\n"
                      "4,2003003,2003002,101,2,1,5,6,3,5,1513003,3,9,3700550\n"},
                     {"Global", "id,clint_value_3\nPetsUnlockLv,1 0; 10 1; 20 3\n"},
                     {"Vip", "id,services\n1,14 1\n"}});
        Connect();
        GameTime::SetServerTime(kNow);
        NetPlayer::Create();
        // Needs NetPlayer to exist. Level 12 lies between the limits: it passes fight places 0 and
        // 1 and the factories' level 5, but not place 2, which asks for 20.
        SetLevel(12);
        NetPet::Create();
        NetMedal::Create();
        // Names are changed before anything opens, so that these IDs lead to the templates above.
        WindowIDsStatic::SupermarketWindow()->SetName("PetCells");
        WindowIDsStatic::PetPreviewWindow()->SetName("PreviewProbe");
        WindowIDsStatic::PetSlotFixWindow()->SetName("SlotProbe");
        window = Open(WindowIDsStatic::SupermarketWindow());
    }
    ~PetWidgets() override
    {
        // Taken down in the reverse of the order in which they were made, so that no pet or medal
        // state reaches the next test.
        NetMedal::Destroy();
        NetPet::Destroy();
    }

    // Writes the field directly, with no server message, so a widget has to be given its data
    // again before a test can expect it to show the new level.
    static void SetLevel(int32_t level) { NetPlayer::sharedInstance().playerData().level = level; }
    template <class T>
    Ref<T> Part(std::string_view path) const
    {
        return window->transform()->Find(path)->GetComponent<T>();
    }
    void Hold(int32_t of101)
    {
        // Item 202 is the diamonds that a speed-up is paid with. It is set to none here, so a test
        // that needs some sends its own list.
        Receive(G2U_ItemList{.list = {{.cfgId = 101, .num = of101}, {.cfgId = 202, .num = 0}}});
    }

    Ref<Window> window;
};

TEST_F(PetWidgets, ALockedCardShowsItsActivationAndOffersThePreviewUntilItIsAffordable)
{
    // The pet has not been received, so the card shows the locked side. Three of the ten needed
    // fill 3/10 of the bar's 420, which is 126.
    Hold(3);
    Part<PetComponent>("Cells/Cards/Locked")->SetInfo(NetPet::sharedInstance().GetPet(1), nullptr);
    Settle();
    EXPECT_FLOAT_EQ(Node("Cells/Cards/Locked/lockGroup/progress")->sizeDelta().x, 126);
    EXPECT_EQ(TextOf("Cells/Cards/Locked/lockGroup/activeBtn/activeText"), "Not enough");
    EXPECT_EQ(TextOf("Cells/Cards/Locked/lockGroup/_cost/costNum"), "3/10");
    // TextOf gives the words without their colour marks, so the colour is checked on the
    // component's raw text.
    const auto costText = [this] { return Part<UIText>("Cells/Cards/Locked/lockGroup/_cost/costNum")->text(); };
    EXPECT_EQ(costText(), "<color=#ff0000>3</color>/10") << "what is held, in red while it is short of the need";
    // While the items are short, the same button leads to the preview and must send no activation.
    Tap("Cells/Cards/Locked/lockGroup/activeBtn");
    EXPECT_TRUE(Exists("PreviewProbe"));
    EXPECT_TRUE(TakeSent<U2G_PetActive>().empty());
    manager->Close(WindowIDsStatic::PetPreviewWindow());

    // More than is needed: both the bar and the number stop at the need, so 14 of 10 gives the
    // full 420 and reads 10/10.
    Hold(14);
    Part<PetComponent>("Cells/Cards/Locked")->SetInfo(NetPet::sharedInstance().GetPet(1), nullptr);
    Settle();
    EXPECT_FLOAT_EQ(Node("Cells/Cards/Locked/lockGroup/progress")->sizeDelta().x, 420);
    EXPECT_EQ(TextOf("Cells/Cards/Locked/lockGroup/_cost/costNum"), "10/10") << "what is held is shown up to the need";
    EXPECT_EQ(costText(), "<color=#ffffff>10</color>/10");
    Tap("Cells/Cards/Locked/lockGroup/activeBtn");
    EXPECT_EQ(TakeSent<U2G_PetActive>().size(), 1U);
}

TEST_F(PetWidgets, AnActiveCardAndItsSlotsShowTheRolledEffects)
{
    // Pet 1 at level 3 fights; slot 1 holds an effect of the first group, slot 2 is still shut.
    Receive(G2U_PetInfo{.info = {{.cfgId = 1, .lv = 3, .slot = {{.pos = 1, .skillGroupId = 1, .level = 1}}}},
                        .upPet = {1}});
    // Fetched after the message, so the card and both slots below are filled from the pet as
    // received.
    const Shared<PetData> pet = NetPet::sharedInstance().GetPet(1);
    Part<PetComponent>("Cells/Cards/Active")->SetInfo(pet, nullptr);
    Part<PetSlotComponent>("Cells/Slots/Rolled")->SetInfo(pet->GetSlot(1), true, PetSlotComponent::kFix, nullptr, true);
    // Slot 2 opens at pet level 5 and the pet is at 3, so it is shown shut, with the level it
    // waits for as its text.
    Part<PetSlotComponent>("Cells/Slots/Shut")->SetInfo(pet->GetSlot(2), false, PetSlotComponent::kFix, nullptr, false);
    Settle();
    EXPECT_TRUE(Exists("Cells/Cards/Active/unlockGroup/fightMark"));
    // The pet's picture, the frame of its quality and its tag.
    EXPECT_EQ(SpriteOf("Cells/Cards/Active/_looks/icon"), "egg");
    // Sprite names are built from table values: quality 20 gives effect_20 and tag 1 gives
    // pet_tag_1. The small icon in the slot list follows the quality of the rolled effect instead,
    // 40, and not that of the pet.
    EXPECT_EQ(SpriteOf("Cells/Cards/Active/_looks/quality"), "effect_20");
    EXPECT_EQ(SpriteOf("Cells/Cards/Active/_looks/tag"), "pet_tag_1");
    EXPECT_TRUE(Exists("Cells/Cards/Active/unlockGroup/slotList/#1/icon"));
    EXPECT_EQ(SpriteOf("Cells/Cards/Active/unlockGroup/slotList/#1/icon"), "effectmini_40");
    // A slot still shut gets no cell in the card's list, although the pet's table gives it two.
    EXPECT_FALSE(Exists("Cells/Cards/Active/unlockGroup/slotList/#2"));
    EXPECT_EQ(TextOf("Cells/Slots/Rolled/btn/unlockGroup/activeNode/level"), "Lv.1");
    EXPECT_EQ(TextOf("Cells/Slots/Shut/btn/lockGroup/lockText"), "Lv.5");
    Screenshot("pet_widgets");
    Tap("Cells/Slots/Rolled/btn");
    EXPECT_TRUE(Exists("SlotProbe"));
    // Closed here, as the check at the end would otherwise find this window and not one opened by
    // the second tap.
    manager->Close(WindowIDsStatic::PetSlotFixWindow());
    Settle();

    // A slot shown shut keeps no handler from when it was open.
    Part<PetSlotComponent>("Cells/Slots/Rolled")
        ->SetInfo(pet->GetSlot(1), false, PetSlotComponent::kFix, nullptr, false);
    Settle();
    Tap("Cells/Slots/Rolled/btn");
    EXPECT_FALSE(Exists("SlotProbe"));
}

TEST_F(PetWidgets, AFightPlaceOpensByLevelAndMedal)
{
    // Pet 1 is the first in upPet and so stands in place 0, while places 1 and 2 are empty.
    Receive(G2U_PetInfo{.info = {{.cfgId = 1, .lv = 3}}, .upPet = {1}});
    // An empty medal means that no medal message arrives at all, which is not the same as level 0.
    struct Case {
        int32_t index;
        std::optional<int8_t> medal;
        bool open;
        std::string_view lockText;
    };
    // The player is at level 12 throughout. Place 1 has its level 10 met, so the medal decides it:
    // none and 0 keep it shut and 1 opens it. Place 2 has its medal 3 met but not its level 20, so
    // its text speaks of the level.
    const Case cases[] = {
        {0, std::nullopt, true, ""},
        {1, std::nullopt, false, "Opens at medal Lv.1"}, // without medal state only 0 passes
        {1, 0, false, "Opens at medal Lv.1"},
        {1, 1, true, ""},
        {2, 3, false, "Opens at level 20"},
    };
    for (const Case& c : cases) {
        // Choosing between the medal and -1 turns the int8_t into an int, so it is printed as a
        // number and not as a character.
        SCOPED_TRACE(testing::Message() << "place " << c.index << ", medal " << (c.medal ? *c.medal : -1));
        // Starts each round with no medal state, so that a round without a medal message does not
        // see the level of an earlier one.
        NetMedal::sharedInstance().Init();
        if (c.medal) {
            Receive(G2U_MedalInfo{.level = *c.medal});
        }
        const std::string place = fmt::format("Cells/Places/Place{}", c.index);
        Part<FightPetComponent>(place)->ShowUI(c.index);
        Settle();
        EXPECT_EQ(Exists(place + "/lockNode"), !c.open);
        if (!c.open) {
            EXPECT_EQ(TextOf(place + "/lockNode/lockText"), c.lockText);
        }
    }
    // These look at what the loop left behind: place 0 from its only round, and place 1 from its
    // last, with medal 1. Changing the order of the cases can break them.
    EXPECT_TRUE(Exists("Cells/Places/Place0/openBtn/roleNode"));
    EXPECT_EQ(TextOf("Cells/Places/Place0/openBtn/roleNode/level"), "Lv.3");
    EXPECT_TRUE(Exists("Cells/Places/Place1/fightUpBtn")) << "open and empty";
    Tap("Cells/Places/Place0/fightDownBtn");
    EXPECT_EQ(TakeSent<U2G_PetUp>().size(), 1U);
}

TEST_F(PetWidgets, AnEmptyFightPlaceAsksForAnActivePetFirstAndWithOneOffersTheChoice)
{
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "one active pet" : "none");
        // An empty message leaves the player with no pets, so the first round has none to offer
        // and the second has one that is active but not placed.
        Receive(owned ? G2U_PetInfo{.info = {{.cfgId = 1, .lv = 3}}} : G2U_PetInfo{});
        Part<FightPetComponent>("Cells/Places/Place0")->ShowUI(0);
        Settle();
        Tap("Cells/Places/Place0/fightUpBtn");
        EXPECT_EQ(Exists("RollUpTipsWindow/=Activate a pet first"), !owned);
        EXPECT_EQ(Exists("PetSetFightWindow"), owned);
        // Closed in both rounds; in the first there is nothing to close.
        manager->Close(WindowIDsStatic::PetSetFightWindow());
        // Until the tip has gone.
        RunSeconds(6);
    }
}

TEST_F(PetWidgets, AFactoryCountsDownRebuildsOnceAndThenOffersTheCollection)
{
    Hold(10);
    // One run is counted already and the limit is 5, so 4 are left. The production ends two
    // seconds after the fixed time, which leaves room to see the countdown move.
    Receive(G2U_PetInfo{.gacha = {{.cfgId = 1, .count = 1, .canGachaTime = kNow + 2}}});
    const Ref<PetFactoryComponent> factory = Part<PetFactoryComponent>("Cells/Factory");
    factory->SetData(NetPet::sharedInstance().GetGachaData(1), nullptr);
    Settle();
    EXPECT_EQ(TextOf("Cells/Factory/count"), "4");
    EXPECT_EQ(TextOf("Cells/Factory/progressNode/time"), "2s");
    // Exactly one of the three actions is offered at a time; while a production runs it is the
    // speed-up.
    EXPECT_TRUE(Exists("Cells/Factory/_actions/speedBtn"));
    EXPECT_FALSE(Exists("Cells/Factory/_actions/buyBtn"));
    EXPECT_FALSE(Exists("Cells/Factory/_actions/collectBtn"));

    // The mode cannot change while a production runs.
    const Ref<Toggle> continuous = Part<Toggle>("Cells/Factory/continuNode/continuToggle");
    // The toggle is pushed on, and the factory has to push it back by itself and leave its own
    // remembered mode alone, so both are checked.
    continuous->SetOn(true);
    EXPECT_FALSE(continuous->isOn());
    EXPECT_FALSE(factory->GetContinuState());
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Wait until the production is collected");

    // With one second left, the part of a minute counts as a whole one, and the table's price for
    // it is 3.
    RunSeconds(1);
    EXPECT_EQ(TextOf("Cells/Factory/speedNum"), "3") << "the diamonds that the minute left takes, not those held";
    EXPECT_EQ(TextOf("Cells/Factory/progressNode/time"), "1s");
    // The speed-up finishes the production for those diamonds, and a diamond short sends nothing.
    for (const int32_t diamonds : {3, 2}) {
        SCOPED_TRACE(diamonds);
        Receive(G2U_ItemList{.list = {{.cfgId = 101, .num = 10}, {.cfgId = 202, .num = diamonds}}});
        Tap("Cells/Factory/_actions/speedBtn");
        const std::vector<U2G_PetGacha> sped = TakeSent<U2G_PetGacha>();
        ASSERT_EQ(sped.size(), diamonds == 3 ? 1U : 0U);
        if (diamonds == 3) {
            EXPECT_EQ(sped[0].cfgId, 1);
            // The same message serves two purposes: type 1 speeds a production up and type 0,
            // further down, collects it.
            EXPECT_EQ(sped[0].type, 1);
            // Answered, so that the next request goes out.
            Receive(G2U_PetGachaResult{.cfgId = 1, .result = 0});
        } else {
            EXPECT_TRUE(Exists("ResGetWayWindow")) << "where more diamonds are had";
            manager->Close(WindowIDsStatic::ResGetWayWindow());
            Settle();
        }
    }
    // Three seconds have now run in all, past the end at two. Nothing is sent to the factory, so
    // it has to notice the end by itself and change its button.
    RunSeconds(2);
    Settle();
    // A production done says no time, and shows its bar full.
    EXPECT_EQ(TextOf("Cells/Factory/progressNode/time"), "");
    EXPECT_FLOAT_EQ(Part<Image>("Cells/Factory/progressNode/timeBar")->fillAmount(), 1);
    EXPECT_TRUE(Exists("Cells/Factory/_actions/collectBtn"));
    EXPECT_FALSE(Exists("Cells/Factory/_actions/speedBtn"));
    Tap("Cells/Factory/_actions/collectBtn");
    const std::vector<U2G_PetGacha> collected = TakeSent<U2G_PetGacha>();
    ASSERT_EQ(collected.size(), 1U);
    EXPECT_EQ(collected[0].type, 0);
}

TEST_F(PetWidgets, AFactoryPlaysItsBuildingEffectOnlyWhileItRunsAndEachEffectOnceAtATime)
{
    // The window's own player is handed to the widgets, so its count covers the effects of the
    // factory and the card alike.
    const Ref<GOUtility::GOU_VFXPlayer> player = window.As<UIWindow>()->vfxPlayer();
    const Ref<PetFactoryComponent> factory = Part<PetFactoryComponent>("Cells/Factory");
    // The end time alone sets the state: later than now is running, now or earlier is done, and 0
    // is idle.
    struct Case {
        std::string_view state;
        int32_t ends;
        int32_t playing;
    };
    // The order is part of the test. The second round repeats the first to catch an effect started
    // twice, and the fourth checks that a factory once stopped can play again.
    const Case cases[] = {{"running", kNow + 30, 1},
                          {"running, shown again", kNow + 30, 1},
                          {"done", kNow, 0},
                          {"running again", kNow + 30, 1},
                          {"idle", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Receive(G2U_PetInfo{.gacha = {{.cfgId = 1, .count = 1, .canGachaTime = c.ends}}});
        factory->SetData(NetPet::sharedInstance().GetGachaData(1), player);
        Settle();
        EXPECT_EQ(player->count(), c.playing);
    }
    // A start's effect replaces the one before it, and the host's clean-up stops both kinds.
    Receive(G2U_PetInfo{.gacha = {{.cfgId = 1, .count = 1, .canGachaTime = kNow + 30}}});
    factory->SetData(NetPet::sharedInstance().GetGachaData(1), player);
    // Two starts in a row give a count of 2: one building effect from the run and one start
    // effect, as the second replaces the first. Without the replacement it would be 3.
    factory->ShowStarVfx("UI/up12_pets_active");
    factory->ShowStarVfx("UI/up12_pets_active");
    Settle();
    EXPECT_EQ(player->count(), 2);
    factory->RemoveVfx();
    Settle();
    EXPECT_EQ(player->count(), 0);

    // A card's activation plays its effect once however often it is pressed, and stops it as the card goes.
    Hold(20);
    const Ref<PetComponent> card = Part<PetComponent>("Cells/Cards/Locked");
    card->SetInfo(NetPet::sharedInstance().GetPet(1), player);
    Settle();
    Tap("Cells/Cards/Locked/lockGroup/activeBtn");
    Tap("Cells/Cards/Locked/lockGroup/activeBtn");
    Settle();
    // How many requests two quick presses send is left open here; the effect must be one either
    // way.
    EXPECT_FALSE(TakeSent<U2G_PetActive>().empty());
    EXPECT_EQ(player->count(), 1);
    // The card is destroyed while its effect still plays, and the effect must not outlive it in
    // the window's player.
    DestroyNow(card->sceneObject());
    Settle();
    EXPECT_EQ(player->count(), 0);
}

TEST_F(PetWidgets, OnlyTheContinuousPrivilegeShowsTheFactorysModeSwitch)
{
    Receive(G2U_PetInfo{.gacha = {{.cfgId = 1}}});
    const Ref<PetFactoryComponent> factory = Part<PetFactoryComponent>("Cells/Factory");
    // Goes on and off again, so a switch once shown has to disappear when the privilege does.
    for (const int32_t vipLevel : {0, 1, 0}) {
        // The return value is not used: the call is made for the services it puts in force, which
        // SetData then reads.
        VipEffect::GetVipServices(vipLevel);
        factory->SetData(NetPet::sharedInstance().GetGachaData(1), nullptr);
        Settle();
        EXPECT_EQ(Exists("Cells/Factory/continuNode/continuToggle"), vipLevel == 1) << vipLevel;
    }
}

TEST_F(PetWidgets, AnIdleFactoryStartsInTheModeOfItsToggleAndALockedOneGreysItsButton)
{
    Hold(10);
    // No end time is given, so all three factories are idle.
    Receive(G2U_PetInfo{.gacha = {{.cfgId = 1}, {.cfgId = 3}, {.cfgId = 4}}});
    const Ref<PetFactoryComponent> factory = Part<PetFactoryComponent>("Cells/Factory");
    factory->SetData(NetPet::sharedInstance().GetGachaData(1), nullptr);
    Settle();
    EXPECT_EQ(TextOf("Cells/Factory/_actions/buyBtn/buyText"), "Start");
    EXPECT_EQ(TextOf("Cells/Factory/_actions/_cost/costNum"), "10/2");
    // The button and the cost change with the toggle at once, with no SetData between. A
    // continuous run makes 3 for 6 of item 101, where a single one costs 2.
    Part<Toggle>("Cells/Factory/continuNode/continuToggle")->SetOn(true);
    EXPECT_EQ(TextOf("Cells/Factory/_actions/buyBtn/buyText"), "Start x3");
    EXPECT_EQ(TextOf("Cells/Factory/_actions/_cost/costNum"), "10/6");
    EXPECT_TRUE(factory->GetContinuState()) << "remembered for the factory";
    // Five of the six that a continuous run costs start nothing, and the tip says so.
    Hold(5);
    factory->SetData(NetPet::sharedInstance().GetGachaData(1), nullptr);
    Settle();
    Tap("Cells/Factory/_actions/buyBtn");
    EXPECT_TRUE(TakeSent<U2G_PetGachaBegin>().empty());
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Not enough materials");
    Hold(10);
    factory->SetData(NetPet::sharedInstance().GetGachaData(1), nullptr);
    Settle();
    Tap("Cells/Factory/_actions/buyBtn");
    const std::vector<U2G_PetGachaBegin> begun = TakeSent<U2G_PetGachaBegin>();
    ASSERT_EQ(begun.size(), 1U);
    // The request carries the mode, so the server learns that it is the dearer run.
    EXPECT_TRUE(begun[0].continuous);

    // Below the factories' level 5. The level is set before SetData, which reads it.
    SetLevel(3);
    for (const int32_t id : {1, 3}) {
        SCOPED_TRACE(id);
        factory->SetData(NetPet::sharedInstance().GetGachaData(id), nullptr);
        Settle();
        EXPECT_EQ(TextOf("Cells/Factory/lockNode/lockText"), "Opens at level 5");
        EXPECT_FALSE(Exists("Cells/Factory/_actions/buyBtn"));
        // Factory 3 is the exception: when locked it shows neither the buy button nor the grey
        // one.
        EXPECT_EQ(Exists("Cells/Factory/_actions/greyBuyNode"), id != 3);
    }
    // A factory that also asks for a card says which, at any level, while the player holds none.
    SetLevel(12);
    // Level 12 is well past 5, so the card is the one condition not met, and the text is des_card
    // instead of the one about the level.
    factory->SetData(NetPet::sharedInstance().GetGachaData(4), nullptr);
    Settle();
    EXPECT_EQ(TextOf("Cells/Factory/lockNode/lockText"), "Adventurer's card");
    EXPECT_FALSE(Exists("Cells/Factory/_actions/buyBtn"));
    EXPECT_TRUE(Exists("Cells/Factory/_actions/greyBuyNode"));
    // At exactly its level the factory opens.
    SetLevel(5);
    factory->SetData(NetPet::sharedInstance().GetGachaData(1), nullptr);
    Settle();
    EXPECT_FALSE(Exists("Cells/Factory/lockNode"));
    EXPECT_TRUE(Exists("Cells/Factory/_actions/buyBtn"));
}

TEST_F(PetWidgets, AChoiceCallsBackWithItsPetWhenSwitchedOn)
{
    // Pet 2 is active but not in upPet, so its choice carries no fight mark.
    Receive(G2U_PetInfo{.info = {{.cfgId = 2, .lv = 4}}});
    std::vector<int32_t> chosen;
    // The callback holds a reference to the local list, which therefore has to outlast the taps.
    Part<ActivePetComponent>("Cells/Slots/Choice")->Show(2, [&chosen](int32_t id) { chosen.push_back(id); });
    Settle();
    EXPECT_EQ(TextOf("Cells/Slots/Choice/_looks/level"), "Lv.4");
    EXPECT_EQ(SpriteOf("Cells/Slots/Choice/_looks/quality"), "effect_30");
    EXPECT_EQ(SpriteOf("Cells/Slots/Choice/_looks/tag"), "pet_tag_2");
    EXPECT_FALSE(Exists("Cells/Slots/Choice/fightMark"));
    Tap("Cells/Slots/Choice");
    // A single entry also proves that filling the choice did not already call back.
    EXPECT_EQ(chosen, std::vector<int32_t>{2});
}

} // namespace
} // namespace TansyGame
