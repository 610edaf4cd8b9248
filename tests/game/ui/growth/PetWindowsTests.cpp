/*
 * Plays the pets' windows against a scripted server: the fixture's Own and Hold send the pets and
 * items, a window is opened with a pet's id or a pet and slot pair, and taps are checked by the
 * requests they send. Answers are then fed back with Receive, and after Settle the texts, sprites
 * and nodes must show the new state. Many tests loop over cases that share one game, so each round
 * closes its windows, and answers a request still waiting, before the next begins. Costs and
 * levels come from the sample tables.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PetWire.h"
#include "engine/core/DelegateTarget.h"
#include "engine/ui/controls/Button.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointSystem.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/PetWindows.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kEmber = 1;
constexpr int32_t kHoot = 2;
constexpr int32_t kWyrm = 3;
// The other items appear below as bare ids: 201 is gold, 2303 the stone for a break-through and
// 2304 the rune for rolling a slot.
constexpr int32_t kEgg = 2301;
constexpr int32_t kTreat = 2302;
constexpr int32_t kDust = 2305;

/// The sample's pets: Ember (quality 30, 5 eggs), Hoot (20, 3 eggs) and Wyrm (50, 20 eggs). Ember's first stage caps
/// its level at 5 and its second, the last, at 10; a level L costs 2L treats and 100L gold. Its first slot opens at
/// level 1 and has three effect levels, the first two costing 2L rune dust and 200L gold.
class PetWindows : public Testing::BattleWindowTest, public Engine::EventTarget {
protected:
    PetWindows()
    {
        NetPlayer::Create();
        // Level 8 is below 10, where a second place in the line-up would open; the line-up test
        // counts on a single place.
        NetPlayer::sharedInstance().playerData().level = 8;
        NetPet::Create();
        NetMedal::Create();
    }
    ~PetWindows() override
    {
        // Taken down in the reverse of the order in which they were made.
        NetMedal::Destroy();
        NetPet::Destroy();
    }

    // A case that must hold none of an item lists it with num 0, so that an amount from an earlier
    // case cannot linger.
    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }
    // Without a second argument the line-up sent is empty, so no pet holds a place.
    void Own(std::vector<Wire::PetInfo> pets, std::vector<int32_t> lineUp = {})
    {
        Receive(Wire::G2U_PetInfo{.info = std::move(pets), .upPet = std::move(lineUp)});
    }
    // breakLevel counts the break-throughs done: 0 is the first stage, capped at level 5, and 1
    // the second, capped at 10.
    static Wire::PetInfo Ember(uint16_t level, uint8_t breakLevel, std::vector<Wire::PetSlot> slots = {})
    {
        return {.cfgId = kEmber, .lv = level, .breakLv = breakLevel, .slot = std::move(slots)};
    }
    // Turns pets into ids in the same order, so that a whole list is compared at once and a
    // failure prints the numbers.
    static std::vector<int32_t> Ids(const std::vector<Shared<PetData>>& pets)
    {
        std::vector<int32_t> ids;
        for (const Shared<PetData>& pet : pets) {
            ids.push_back(pet->id());
        }
        return ids;
    }
};

TEST_F(PetWindows, ListThePetsReadyToActivateThenTheOwnedThenTheRestEachByQuality)
{
    // Wyrm is owned. Three eggs are enough for Hoot but not for Ember, which needs five, so each
    // of the three groups has one pet and the expected order is 2, 3, 1.
    Own({{.cfgId = kWyrm, .lv = 1}});
    Hold({{.cfgId = kEgg, .num = 3}});
    const Ref<PetWindow> window = Open(WindowIDsStatic::PetWindow()).As<PetWindow>();
    EXPECT_EQ(Ids(window->pets()), (std::vector<int32_t>{kHoot, kWyrm, kEmber}));
    Screenshot("pet_list");

    // Hoot's card activates it at once, and the answer moves it among the owned.
    Tap("PetWindow/Pets/#1/activeBtn");
    const auto sent = TakeSent<Wire::U2G_PetActive>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, kHoot);
    Receive(Wire::G2U_PetActiveResult{.cfgId = kHoot, .result = 0});
    Settle();
    // Now two pets are owned, and Wyrm with quality 50 goes before Hoot with 20: the higher
    // quality comes first.
    EXPECT_EQ(Ids(window->pets()), (std::vector<int32_t>{kWyrm, kHoot, kEmber}));
}

TEST_F(PetWindows, APetsCardWearsItsBadgeWhileThereIsSomethingToDoWithIt)
{
    // The fixture does not make the badge system, so this test creates, starts and destroys it
    // itself.
    RedPointSystem::Create();
    RedPointSystem::sharedInstance().Init();
    // Three eggs hatch Hoot; Wyrm, had at level 1, has no treats to grow; Ember wants five.
    Own({{.cfgId = kWyrm, .lv = 1}});
    Hold({{.cfgId = kEgg, .num = 3}});
    const Ref<PetWindow> window = Open(WindowIDsStatic::PetWindow()).As<PetWindow>();
    DrainBadges();
    // The cards are addressed by position, so the order is settled first; a different order would
    // make the three checks below speak of the wrong pets.
    ASSERT_EQ(Ids(window->pets()), (std::vector<int32_t>{kHoot, kWyrm, kEmber}));
    const auto badged = [](int32_t card) {
        return Exists(fmt::format("PetWindow/Pets/#{}/RedPoint/RedPointObjs/News", card));
    };
    EXPECT_TRUE(badged(1));
    EXPECT_FALSE(badged(2));
    EXPECT_FALSE(badged(3));
    RedPointSystem::Destroy();
}

TEST_F(PetWindows, PreviewAPetAtItsTopLevelAndNameItsBreakWithoutASpace)
{
    struct Case {
        uint8_t breakLevel;
        std::string name;
    };
    for (const Case& c : {Case{0, "Ember"}, Case{2, "Ember+2"}}) {
        SCOPED_TRACE(c.name);
        // The pet is owned at level 1, yet the figures below are those of level 10: the preview
        // does not follow the pet's own level. Being owned is also why no activate button is
        // expected.
        Own({Ember(1, c.breakLevel)});
        Open(WindowIDsStatic::PetPreviewWindow(), kEmber);
        EXPECT_EQ(TextOf("PetPreviewWindow/m_name"), c.name);
        EXPECT_EQ(TextOf("PetPreviewWindow/m_skill_name"), "Vitality") << "the preview's skill has no stage";
        EXPECT_EQ(TextOf("PetPreviewWindow/m_skill_desc"), "More health.");
        // Ember's last break row gives 300 of the health rate, its group's level 10 600 health and 80 attack.
        EXPECT_EQ(TextOf("PetPreviewWindow/ActiveProps/#1/value"), "+ 3%");
        EXPECT_EQ(TextOf("PetPreviewWindow/FightProps/#1/value"), "+ 600");
        EXPECT_EQ(TextOf("PetPreviewWindow/FightProps/#2/value"), "+ 80");
        EXPECT_FALSE(Exists("PetPreviewWindow/BtnActive"));
        manager->Close(WindowIDsStatic::PetPreviewWindow());
        Settle();
    }
}

TEST_F(PetWindows, StrengthenALevelBelowTheCapBreakThroughAtItAndStopAtTheLastStage)
{
    // What a tap should lead to. Short means that a button is shown and tapped but a cost is
    // missing; Nothing means that there is no button to tap.
    enum class Tapped { Nothing, LevelSent, BreakSent, Short };
    struct Case {
        uint16_t level;
        uint8_t breakLevel;
        int32_t treats, stones;
        PetStrengthenWindow::levelUpType type;
        std::string lv, name, skill;
        bool levelButton, breakButton;
        /// What is held of what each cost needs; empty where the costs are not shown.
        std::string_view firstCost, secondCost;
        Tapped tapped;
    };
    using Type = PetStrengthenWindow::levelUpType;
    // Level 4 to 5 asks 8 treats and 400 gold; the first break-through a stone and 500 gold. 5000 gold are held.
    for (const Case& c :
         {Case{4, 0, 8, 1, Type::LevelUp, "Lv.4", "Ember", "Vitality", true, false, "8/8", "5000/400",
               Tapped::LevelSent},
          Case{4, 0, 7, 1, Type::CostItemNotEnough, "Lv.4", "Ember", "Vitality", true, false, "7/8", "5000/400",
               Tapped::Short},
          Case{5, 0, 0, 1, Type::BreakUp, "Lv.5", "Ember", "Vitality", false, true, "1/1", "5000/500",
               Tapped::BreakSent},
          Case{5, 0, 0, 0, Type::CostItemNotEnough, "Lv.5", "Ember", "Vitality", false, true, "0/1", "5000/500",
               Tapped::Short},
          Case{9, 1, 18, 1, Type::LevelUp, "Lv.9", "Ember +1", "Vitality +1", true, false, "18/18", "5000/900",
               Tapped::LevelSent},
          Case{10, 1, 0, 1, Type::None, "MAX", "Ember +1", "Vitality +1", false, false, "", "", Tapped::Nothing}}) {
        // Level 4 costs 2 x 4 = 8 treats and 100 x 4 = 400 gold, so 8 treats pass and 7 do not.
        // Level 5 is the first stage's cap, so the break button replaces the level button. Level 9
        // in the second stage asks 18 and 900, and level 10 is the end.
        SCOPED_TRACE(c.lv + " " + std::to_string(c.treats) + " " + std::to_string(c.stones));
        Own({Ember(c.level, c.breakLevel)});
        Hold({{.cfgId = kTreat, .num = c.treats}, {.cfgId = 201, .num = 5000}, {.cfgId = 2303, .num = c.stones}});
        const Ref<PetStrengthenWindow> window =
            Open(WindowIDsStatic::PetStrengthenWindow(), kEmber).As<PetStrengthenWindow>();
        // A missing treat and a missing stone give the same state, CostItemNotEnough; which button
        // is shown still depends on the level.
        EXPECT_EQ(window->levelUpState(), c.type);
        EXPECT_EQ(TextOf("PetStrengthenWindow/m_lv"), c.lv);
        EXPECT_EQ(TextOf("PetStrengthenWindow/m_name"), c.name);
        EXPECT_EQ(TextOf("PetStrengthenWindow/m_skill_name"), c.skill) << "the skill of the pet's stage";
        EXPECT_EQ(Exists("PetStrengthenWindow/BtnLevelUp"), c.levelButton);
        EXPECT_EQ(Exists("PetStrengthenWindow/BtnBreak"), c.breakButton);
        // At the last level both cost strings are empty, so the cost block has to be gone and its
        // texts are not read.
        EXPECT_EQ(Exists("PetStrengthenWindow/Costs"), !c.firstCost.empty());
        if (!c.firstCost.empty()) {
            EXPECT_EQ(TextOf("PetStrengthenWindow/m_level_up_cost_value_1"), c.firstCost);
            EXPECT_EQ(TextOf("PetStrengthenWindow/m_level_up_cost_value_2"), c.secondCost);
        }
        if (c.levelButton || c.breakButton) {
            Tap(c.levelButton ? "PetStrengthenWindow/BtnLevelUp" : "PetStrengthenWindow/BtnBreak");
        }
        // Takes packets of any kind, so a case short of a cost proves that nothing at all was
        // sent, not merely no request of the expected type.
        const std::vector<DevServer::Packet> sent = TakeAllSent();
        const bool requested = c.tapped == Tapped::LevelSent || c.tapped == Tapped::BreakSent;
        ASSERT_EQ(sent.size(), requested ? 1U : 0U) << "a short cost asks nothing of the server";
        if (c.tapped == Tapped::LevelSent) {
            ASSERT_EQ(sent[0].id, Wire::U2G_PetUpLevel::kId);
            // The request names the level to reach, not the present one: from 4 it carries 5.
            EXPECT_EQ(sent[0].As<Wire::U2G_PetUpLevel>().lv, c.level + 1);
        } else if (c.tapped == Tapped::BreakSent) {
            EXPECT_EQ(sent[0].id, Wire::U2G_PetBreak::kId);
        }
        manager->Close(WindowIDsStatic::PetStrengthenWindow());
        Settle();
        // The next case starts with no request waiting for its answer.
        if (c.tapped == Tapped::LevelSent) {
            // Answered after the window has closed; the next case's Own then sets Ember's level
            // and stage again, so the result does not carry over.
            Receive(Wire::G2U_PetUpLevelResult{.cfgId = kEmber, .lv = static_cast<uint16_t>(c.level + 1)});
        } else if (c.tapped == Tapped::BreakSent) {
            Receive(Wire::G2U_PetBreakResult{.cfgId = kEmber});
        }
    }

    // The first stage's rate of 150 reads as a per cent; a level's health as it stands.
    Own({Ember(1, 0)});
    // Exactly the price of level 1: 2 treats and 100 gold.
    Hold({{.cfgId = kTreat, .num = 2}, {.cfgId = 201, .num = 100}});
    Open(WindowIDsStatic::PetStrengthenWindow(), kEmber);
    // Rates are counted in ten-thousandths: 150 / 100 = 1.5 per cent.
    EXPECT_EQ(TextOf("PetStrengthenWindow/ActiveProps/#1/value"), "+ 1.5%");
    EXPECT_EQ(TextOf("PetStrengthenWindow/FightProps/#1/value"), "+ 60");
    Screenshot("pet_strengthen");
    Tap("PetStrengthenWindow/BtnLevelUp");
    // The second tap comes before any answer, so it must be ignored.
    Tap("PetStrengthenWindow/BtnLevelUp");
    const auto sent = TakeSent<Wire::U2G_PetUpLevel>();
    ASSERT_EQ(sent.size(), 1U) << "one request waits at a time";
    EXPECT_EQ(sent[0].lv, 2);
}

TEST_F(PetWindows, TheStrengthensTitleMarksEachSlotsEffectByItsLevelsQuality)
{
    // Fire at its second level is of quality 40.
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 2}})});
    Open(WindowIDsStatic::PetStrengthenWindow(), kEmber);
    // The number at the end of the sprite's name is the quality of the effect at its present
    // level.
    EXPECT_EQ(SpriteOf("PetStrengthenWindow/TitleSlots/#1/icon"), "effectmini_40");
}

TEST_F(PetWindows, APetsCardShowsEachNewEffectOfItsSlotsAsItComes)
{
    // Fire at its first level is of quality 30, frost at its first 20, fire at its second 40.
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 1}})});
    Open(WindowIDsStatic::PetWindow());
    // The window stays open through the whole test, so a change of this icon can come from the
    // packets alone.
    const std::string slot = "PetWindow/Pets/#1/slotList/#1/icon";
    EXPECT_EQ(SpriteOf(slot), "effectmini_30");
    Receive(Wire::G2U_PetSlotResult{.cfgId = kEmber, .pos = 1, .skillGroupId = 2, .result = 0});
    Settle();
    EXPECT_EQ(SpriteOf(slot), "effectmini_20") << "a roll";
    Receive(Wire::G2U_PetSlotSaveResult{.cfgId = kEmber, .pos = 1, .skillGroupId = 1, .result = 0});
    Settle();
    EXPECT_EQ(SpriteOf(slot), "effectmini_30") << "a saved roll";
    // The packet carries no level: the slot has to go up by one on its own, from fire at level 1
    // to fire at level 2.
    Receive(Wire::G2U_PetSlotUpLevelResult{.cfgId = kEmber, .pos = 1, .result = 0});
    Settle();
    EXPECT_EQ(SpriteOf(slot), "effectmini_40") << "a strengthened slot";
}

TEST_F(PetWindows, EachTabOfAPetShowsItsOwnPageAndThePetIsTheOneOpenWhileTheWindowIs)
{
    Own({Ember(1, 0)});
    Open(WindowIDsStatic::PetStrengthenWindow(), kEmber);
    // The pet shared through NetPet must be the same object that GetPet returns, since the
    // comparison is between pointers.
    EXPECT_EQ(NetPet::sharedInstance().selectedPetData, NetPet::sharedInstance().GetPet(kEmber));
    struct Case {
        std::string_view tab, page;
    };
    // The level's tab comes round again at the end, so that leaving a page and returning to it are
    // both tried.
    const Case cases[] = {
        {"TabLevel", "LevelPage"}, {"TabFix", "FixPage"}, {"TabStrength", "StrengthPage"}, {"TabLevel", "LevelPage"}};
    EXPECT_TRUE(Exists("PetStrengthenWindow/LevelPage")) << "the level's tab first";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Tap(fmt::format("PetStrengthenWindow/{}", c.tab));
        for (const std::string_view page : {"LevelPage", "FixPage", "StrengthPage"}) {
            // Checks every page after each tap, so two pages shown together fail as surely as the
            // wrong one.
            EXPECT_EQ(Exists(fmt::format("PetStrengthenWindow/{}", page)), page == c.page) << page;
        }
    }
    manager->Close(WindowIDsStatic::PetStrengthenWindow());
    Settle();
    // Closing must clear the shared pet, or code that reads it later would find a pet with no
    // window open.
    EXPECT_FALSE(NetPet::sharedInstance().selectedPetData);
}

TEST_F(PetWindows, ASlotWithAnEffectOpensTheWindowOfItsPage)
{
    // Ember's first slot holds an effect: its card rolls it again on the fix page and raises it on the strength page.
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 2}})});
    Open(WindowIDsStatic::PetStrengthenWindow(), kEmber);
    struct Case {
        std::string_view tab, card, opened, other;
    };
    // The same slot card position leads to a different window on each page, so both the one that
    // opens and the one that must not are named.
    for (const Case& c : {Case{"TabFix", "FixSlots", "PetSlotFixWindow", "PetSlotStrengthWindow"},
                          Case{"TabStrength", "StrengthSlots", "PetSlotStrengthWindow", "PetSlotFixWindow"}}) {
        SCOPED_TRACE(c.tab);
        Tap(fmt::format("PetStrengthenWindow/{}", c.tab));
        Tap(fmt::format("PetStrengthenWindow/{}/#1", c.card));
        EXPECT_TRUE(Exists(c.opened));
        EXPECT_FALSE(Exists(c.other));
        EXPECT_FALSE(Exists("PetSlotActiveWindow"));
        // One of the two is open in any round; closing both spares the loop from asking which.
        manager->Close(WindowIDsStatic::PetSlotFixWindow());
        manager->Close(WindowIDsStatic::PetSlotStrengthWindow());
        Settle();
    }
}

TEST_F(PetWindows, ColourAPetByItsQuality)
{
    struct Case {
        int32_t quality;
        int32_t r, g, b;
    };
    const Case cases[] = {
        {10, 182, 188, 208}, {20, 164, 247, 0},  {30, 1, 153, 224},
        {40, 194, 88, 244},  {50, 255, 229, 13}, {35, 254, 57, 64}, // a quality without a colour of its own is red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        // The colour comes from a static function, so no pet and no window are needed. Its
        // channels run from 0 to 1, and the table's 0 to 255 values are divided by 255 before they
        // are compared.
        const Color colour = PetStrengthenWindow::GetPetColor(c.quality);
        EXPECT_FLOAT_EQ(colour.r, static_cast<float>(c.r) / 255);
        EXPECT_FLOAT_EQ(colour.g, static_cast<float>(c.g) / 255);
        EXPECT_FLOAT_EQ(colour.b, static_cast<float>(c.b) / 255);
        EXPECT_FLOAT_EQ(colour.a, 1);
    }
}

TEST_F(PetWindows, GoBackFromTheDiscardQuestionToTheChoiceWithTheFirstEffectStillShown)
{
    // Group 1 is Flame and group 2 Frost: a roll of either, the first group among them, is a roll to keep or throw.
    struct Case {
        int32_t held, rolled;
        std::string_view heldName, rolledName;
    };
    // The second case rolls group 1 over group 2: a window that took a low number for no roll
    // would fail it. No roll is 0, as the check after the discard shows.
    for (const Case& c : {Case{1, 2, "Flame", "Frost"}, Case{2, 1, "Frost", "Flame"}}) {
        SCOPED_TRACE(c.rolledName);
        Own({Ember(1, 0, {{.pos = 1, .skillGroupId = c.held, .level = 1}})});
        Hold({{.cfgId = 2304, .num = 2}});
        // The list holds the pet's id and the position of the slot, which counts from 1.
        const Ref<PetSlotFixWindow> window =
            Open(WindowIDsStatic::PetSlotFixWindow(), OrvenKit::List<int32_t>{kEmber, 1}).As<PetSlotFixWindow>();
        Tap("PetSlotFixWindow/BtnFix");
        ASSERT_EQ(TakeSent<Wire::U2G_PetSlot>().size(), 1U);
        Receive(Wire::G2U_PetSlotResult{.cfgId = kEmber, .pos = 1, .skillGroupId = c.rolled, .result = 0});
        Settle();
        EXPECT_EQ(TextOf("PetSlotFixWindow/m_effect_name_2"), c.rolledName);

        // With a roll undecided, closing asks a question first and the window stays; keeping the
        // roll returns to the choice between the two effects.
        Tap("PetSlotFixWindow/BtnClose");
        EXPECT_TRUE(Exists("PetSlotFixWindow/DiscardTips"));
        Tap("PetSlotFixWindow/BtnKeep");
        EXPECT_FALSE(Exists("PetSlotFixWindow/DiscardTips"));
        EXPECT_TRUE(Exists("PetSlotFixWindow/BtnSave"));
        EXPECT_FALSE(Exists("PetSlotFixWindow/BtnFix")) << "the roll is to be kept or thrown away first";
        EXPECT_EQ(window->newEffectGroup(), c.rolled);
        EXPECT_EQ(TextOf("PetSlotFixWindow/m_effect_name_1"), c.heldName) << "the unsaved roll is not the pet's effect";

        // Thrown away, the slot has its first group again and the window is idle.
        Tap("PetSlotFixWindow/BtnCancel");
        Tap("PetSlotFixWindow/BtnDiscard");
        // Asks the pet's own data and not just the window, since the roll must leave no trace in
        // either.
        EXPECT_EQ(NetPet::sharedInstance().GetPet(kEmber)->GetSlot(1)->effectGroupId(), c.held);
        EXPECT_EQ(window->newEffectGroup(), 0);
        EXPECT_TRUE(Exists("PetSlotFixWindow/BtnFix"));
        EXPECT_EQ(TextOf("PetSlotFixWindow/m_effect_name_1"), c.heldName);
        // Throwing the roll away is settled on the client: no save may go to the server.
        EXPECT_TRUE(TakeSent<Wire::U2G_PetSlotSave>().empty());
        manager->Close(WindowIDsStatic::PetSlotFixWindow());
        Settle();
    }
}

TEST_F(PetWindows, ASavedRollBecomesThePetsEffectAndTheWindowOffersTheNextRoll)
{
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 1}})});
    Hold({{.cfgId = 2304, .num = 2}});
    Open(WindowIDsStatic::PetSlotFixWindow(), OrvenKit::List<int32_t>{kEmber, 1});
    Tap("PetSlotFixWindow/BtnFix");
    Receive(Wire::G2U_PetSlotResult{.cfgId = kEmber, .pos = 1, .skillGroupId = 2, .result = 0});
    Settle();
    Tap("PetSlotFixWindow/BtnSave");
    ASSERT_EQ(TakeSent<Wire::U2G_PetSlotSave>().size(), 1U);
    // The window changes on this answer and not on the tap: group 2 becomes the held effect and
    // the roll's side is empty again.
    Receive(Wire::G2U_PetSlotSaveResult{.cfgId = kEmber, .pos = 1, .skillGroupId = 2, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("PetSlotFixWindow/m_effect_name_1"), "Frost");
    EXPECT_TRUE(Exists("PetSlotFixWindow/BtnFix"));
    EXPECT_FALSE(Exists("PetSlotFixWindow/BtnSave"));
    EXPECT_TRUE(Exists("PetSlotFixWindow/Unknown")) << "the next roll not yet made";
}

TEST_F(PetWindows, ASlotsFirstRollAndItsReRollEachAskTheirOwnPriceAndSayWhenItIsShort)
{
    // A first roll of one rune and a re-roll of three; a roll short of runes leads to where they are found.
    RestartWith({}, {{"PetsSlot", "id,pets_id,order,unlock_lv,frist_item,frist_num,again_item,again_num,random_group\n"
                                  "11,1,1,1,2304,1,2304,3,1\n"}});
    // The restart brings in the new slot table, so the connection, the player's level and NetPet
    // are set up again before Own sends the pet.
    Connect();
    NetPlayer::sharedInstance().playerData().level = 8;
    NetPet::Create();
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 1}})});
    struct Case {
        std::string_view window, button;
        int32_t runes;
        std::string_view price;
        bool rolls;
    };
    // One rune pays a first roll and none does not; three pay a re-roll and two do not. The
    // re-roll with two would pass if it were charged the first roll's price of one.
    for (const Case& c :
         {Case{"PetSlotActiveWindow", "BtnActive", 1, "1/1", true},
          Case{"PetSlotActiveWindow", "BtnActive", 0, "0/1", false},
          Case{"PetSlotFixWindow", "BtnFix", 2, "2/3", false}, Case{"PetSlotFixWindow", "BtnFix", 3, "3/3", true}}) {
        SCOPED_TRACE(testing::Message() << c.window << " with " << c.runes);
        Hold({{.cfgId = 2304, .num = c.runes}});
        // Looking the id up by name lets one loop drive both windows, whose cost text has the same
        // node name.
        const Ref<WindowID> id = WindowIDsStatic::Find(c.window);
        Open(id, OrvenKit::List<int32_t>{kEmber, 1});
        EXPECT_EQ(TextOf(fmt::format("{}/CostValue", c.window)), c.price);
        Tap(fmt::format("{}/{}", c.window, c.button));
        ASSERT_EQ(TakeSent<Wire::U2G_PetSlot>().size(), c.rolls ? 1U : 0U);
        if (c.rolls) {
            // The answer rolls the group that the slot already has and releases the request, so
            // the next case starts idle.
            Receive(Wire::G2U_PetSlotResult{.cfgId = kEmber, .pos = 1, .skillGroupId = 1, .result = 0});
        }
        EXPECT_EQ(manager->IsWindowOpen(WindowIDsStatic::PetWindow()), !c.rolls) << "led to where runes are found";
        // This window opens only in the short cases; it is closed in each round so that the check
        // above starts from a closed one.
        manager->Close(WindowIDsStatic::PetWindow());
        manager->Close(id);
        Settle();
    }
    // With no roll to keep or throw away, the re-roll's window closes at once.
    Open(WindowIDsStatic::PetSlotFixWindow(), OrvenKit::List<int32_t>{kEmber, 1});
    // No roll has been made since this window opened, so no question comes between the tap and the
    // close.
    Tap("PetSlotFixWindow/BtnClose");
    EXPECT_FALSE(Exists("PetSlotFixWindow"));
}

TEST_F(PetWindows, StrengthenASlotOnceWhileItsRequestWaitsAndShowTheTopLevel)
{
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 2}})});
    Hold({{.cfgId = kDust, .num = 10}, {.cfgId = 201, .num = 1000}});
    const OrvenKit::List<int32_t> slot{kEmber, 1};
    Open(WindowIDsStatic::PetSlotStrengthWindow(), slot);
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/m_effect_lv_2"), "Lv.3");
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/m_effect_desc_1"), "Hero attack +10");
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/m_effect_desc_2"), "Hero attack +15");
    // Level 2's step up costs 4 rune dust and 400 gold.
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/CostValue1"), "10/4");
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/CostValue2"), "1000/400");
    Tap("PetSlotStrengthWindow/BtnStrength");
    // Tapped again while the first request waits: one packet is expected, though 10 dust would pay
    // for two steps at this price.
    Tap("PetSlotStrengthWindow/BtnStrength");
    EXPECT_EQ(TakeSent<Wire::U2G_PetSlotUpLevel>().size(), 1U);

    Receive(Wire::G2U_PetSlotUpLevelResult{.cfgId = kEmber, .pos = 1, .result = 0});
    Settle();
    // Level 3 is the top of the slot's three, so the window swaps its normal view for the one that
    // has no next level or cost.
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/m_effect_lv_1"), "Lv.3");
    EXPECT_TRUE(Exists("PetSlotStrengthWindow/MaxNode")) << "level 3 has no next row";
    EXPECT_FALSE(Exists("PetSlotStrengthWindow/NormalNode"));
}

TEST_F(PetWindows, AStrengthenShortOfOneCostAsksForThatCostAndNotTheOther)
{
    // Level 4 to 5 asks 8 treats and 400 gold: the treats lacking lead to the pets' window, the gold lacking to where
    // gold is bought.
    struct Case {
        int32_t treats, gold;
        bool goldAsked;
    };
    // Each case lacks exactly one unit of one cost, 7 of 8 treats or 399 of 400 gold, and holds
    // enough of the other, so the window that opens can be blamed on that cost alone.
    for (const Case& c : {Case{7, 5000, false}, Case{8, 399, true}}) {
        SCOPED_TRACE(testing::Message() << c.treats << " treats, " << c.gold << " gold");
        Own({Ember(4, 0)});
        Hold({{.cfgId = kTreat, .num = c.treats}, {.cfgId = 201, .num = c.gold}});
        Open(WindowIDsStatic::PetStrengthenWindow(), kEmber);
        Tap("PetStrengthenWindow/BtnLevelUp");
        EXPECT_TRUE(TakeAllSent().empty());
        EXPECT_EQ(Exists("QuickBuyGoldWindow"), c.goldAsked);
        EXPECT_EQ(Exists("PetWindow"), !c.goldAsked);
        // Both places that the tap may lead to are closed, whichever it was, or the next case
        // would find the old one still there.
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        manager->Close(WindowIDsStatic::PetWindow());
        manager->Close(WindowIDsStatic::PetStrengthenWindow());
        Settle();
    }
}

TEST_F(PetWindows, AStrengthAsksNothingWhileItsSecondCostIsShortAndAsksAgainAfterEachStep)
{
    // Level 1's step up costs 2 rune dust and 200 gold.
    Own({Ember(1, 0, {{.pos = 1, .skillGroupId = 1, .level = 1}})});
    // The dust is plentiful and the gold one short of 200, so a check of the first cost alone
    // would let the request through.
    Hold({{.cfgId = kDust, .num = 10}, {.cfgId = 201, .num = 199}});
    const OrvenKit::List<int32_t> slot{kEmber, 1};
    Open(WindowIDsStatic::PetSlotStrengthWindow(), slot);
    EXPECT_EQ(TextOf("PetSlotStrengthWindow/CostValue2"), "199/200");
    Tap("PetSlotStrengthWindow/BtnStrength");
    EXPECT_TRUE(TakeSent<Wire::U2G_PetSlotUpLevel>().empty());
    manager->Close(WindowIDsStatic::PetSlotStrengthWindow());
    Settle();

    // The two steps cost 2 + 4 = 6 dust and 200 + 400 = 600 gold, so these amounts pay for both
    // even if they go down in between.
    Hold({{.cfgId = kDust, .num = 10}, {.cfgId = 201, .num = 1000}});
    Open(WindowIDsStatic::PetSlotStrengthWindow(), slot);
    for (const int32_t level : {1, 2}) {
        SCOPED_TRACE(level);
        Tap("PetSlotStrengthWindow/BtnStrength");
        EXPECT_EQ(TakeSent<Wire::U2G_PetSlotUpLevel>().size(), 1U);
        // Without this answer the second round's tap would be swallowed, as the request of the
        // first would still be waiting.
        Receive(Wire::G2U_PetSlotUpLevelResult{.cfgId = kEmber, .pos = 1, .result = 0});
        Settle();
    }
}

TEST_F(PetWindows, OfferToPutInOrTakeOutTheChosenPetOrSayThatThePlacesAreFull)
{
    // Opened from an empty place, the window chooses the first pet and offers to put it in.
    Own({Ember(1, 0), {.cfgId = kHoot, .lv = 1}});
    // 0 stands for an empty place, so the window chooses for itself: Ember, whose quality of 30
    // puts it before Hoot with 20.
    Open(WindowIDsStatic::PetSetFightWindow(), 0);
    Tap("PetSetFightWindow/BtnFightUp");
    const auto sent = TakeSent<Wire::U2G_PetUp>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, kEmber);
    manager->Close(WindowIDsStatic::PetSetFightWindow());
    Settle();

    // Below level 10 one place is open, and Hoot holds it.
    Own({Ember(1, 0), {.cfgId = kHoot, .lv = 1}}, {kHoot});
    // The second argument of Own puts Hoot in the line-up, and opening with its id chooses it at
    // once.
    const Ref<PetSetFightWindow> window = Open(WindowIDsStatic::PetSetFightWindow(), kHoot).As<PetSetFightWindow>();
    EXPECT_EQ(window->curId(), kHoot);
    EXPECT_TRUE(Exists("PetSetFightWindow/BtnFightDown"));
    EXPECT_FALSE(Exists("PetSetFightWindow/BtnFightUp"));

    Tap("PetSetFightWindow/Choices/#1");
    EXPECT_EQ(window->curId(), kEmber) << "the better pet comes first";
    // With the single place taken by another pet, Ember can be neither put in nor taken out: the
    // limit's note stands where the buttons were.
    EXPECT_TRUE(Exists("PetSetFightWindow/Limit"));
    EXPECT_FALSE(Exists("PetSetFightWindow/BtnFightUp"));
    EXPECT_FALSE(Exists("PetSetFightWindow/BtnFightDown"));
}

TEST_F(PetWindows, WithNoPetToChooseTheLineUpAsksNothing)
{
    Own({});
    Open(WindowIDsStatic::PetSetFightWindow(), 0);
    EXPECT_FALSE(Exists("PetSetFightWindow/Choices/#1"));
    for (const char* button : {"PetSetFightWindow/BtnFightUp", "PetSetFightWindow/BtnFightDown"}) {
        // Whether the buttons are shown without a pet is left open; what counts is that a tap on
        // one sends no request.
        if (Exists(button)) {
            Tap(button);
        }
    }
    EXPECT_TRUE(TakeSent<Wire::U2G_PetUp>().empty());
}

TEST_F(PetWindows, EachFactoryPlaysItsStartAsItsDrawBegins)
{
    Open(WindowIDsStatic::PetFactoryWindow());
    for (const int8_t factory : {1, 3}) {
        // The cast makes the trace print a number, as an int8_t would be streamed as a character.
        SCOPED_TRACE(int{factory});
        const Ref<Transform> start = Node(fmt::format("PetFactoryWindow/Factory{}/startVfxNode", factory));
        // Empty before the packet, so the one child found afterwards must be the effect that this
        // factory's answer started.
        EXPECT_EQ(start->childCount(), 0);
        Receive(Wire::G2U_PetGachaBeginResult{.cfgId = factory, .result = 0});
        Settle();
        EXPECT_EQ(start->childCount(), 1) << "its own start, where it stands";
    }
}

TEST_F(PetWindows, ShowTheFactoriesCurrenciesInTheTopBarWhileTheyAreOpen)
{
    std::vector<std::vector<int32_t>> lists;
    // Listens before the window opens, so that the list sent on opening is caught. The fixture is
    // an EventTarget, which lets it be the owner of the handler. The view's numbers are copied,
    // since a view does not own them and they may be gone when the test compares.
    Sig().Player.SetTopRes.Add(
        this, [&](OrvenKit::TArrayView<int32_t> list) { lists.emplace_back(list.begin(), list.end()); });
    Open(WindowIDsStatic::PetFactoryWindow());
    manager->Close(WindowIDsStatic::PetFactoryWindow());
    Settle();
    // Opening puts 200007 in the third place and closing brings back gold, 201. Comparing the
    // whole record also proves that no further list was sent.
    EXPECT_EQ(lists, (std::vector<std::vector<int32_t>>{{102, 202, 200007}, {102, 202, 201}}));
}

} // namespace
} // namespace TansyGame
