#include "devserver/wire/GmWire.h"
#include "engine/ui/text/Label.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/tables/combat/SkillRogueGroup.h"
#include "game/tables/system/Language.h"
#include "game/ui/BattleSkillFakes.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleSkillWindow.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundFX.h"
#include "kit/core/sound/playback/SoundFXInstance.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

// From the sample: Fan of Knives (1002) and Frost Nova (1003) have five levels, Arcane Storm (1101) is a mixed skill
// of one, and Vitality (3010) is a passive.
class SkillChoice : public Testing::BattleWindowTest {
protected:
    /// With these tables of the sample's replaced before the skill pool first reads them.
    explicit SkillChoice(const Testing::InlineTables& replacements = {})
    {
        if (!replacements.empty()) {
            Testing::LoadSampleTables(replacements);
        }
        battle = Engine::MakeShared<Testing::FakeBattle>();
        battle->hero.Own(10022, 1002, 2);
        battle->hero.Own(3010, 3010, 1);
        pool().SetBattle(battle);
        pool().Init();
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        pool().UnInit();
        BattleWindowTest::TearDown();
    }

    static SkillHelper& pool() { return SkillHelper::sharedInstance(); }

    void Offer(std::initializer_list<int32_t> groups)
    {
        // The pool learns what the hero holds as it draws an offer.
        pool().RandomBattleSkill(3);
        Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>(groups));
    }

    /// Which of a card's stars are lit, and which one is marked as new: "**+" is two lit, the second marked.
    static std::string Stars(int32_t card)
    {
        std::string stars;
        for (int32_t i = 1; i <= 5; ++i) {
            const std::string star = fmt::format("BattleSkillWindow/SkillPool/#{}/StarList/Star{}", card, i);
            stars +=
                Exists(star + "/Lit") ? (Exists(star + "/Newest") ? "+" : "*") : (Exists(star + "/Newest") ? "?" : "");
        }
        return stars;
    }

    static bool Shown(int32_t card, std::string_view part)
    {
        return Exists(fmt::format("BattleSkillWindow/SkillPool/#{}/{}", card, part));
    }

    Engine::Shared<Testing::FakeBattle> battle;
};

TEST_F(SkillChoice, ShowsWhatEachChoiceGivesBesideTheSkillsHeld)
{
    Offer({1002, 1003, 1101});
    Screenshot("skill_choice");
    struct Card {
        int32_t index;
        const char* name;
        const char* stars;
        bool levelUp, isNew;
    };
    // A held skill shows its next level; a new one its first; a mixed skill of one level shows all its stars.
    for (const Card& c : {Card{1, "Fan of Knives", "**+", true, false}, Card{2, "Frost Nova", "+", false, true},
                          Card{3, "Arcane Storm", "+++++", true, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(fmt::format("BattleSkillWindow/SkillPool/#{}/SkillName", c.index)), c.name);
        EXPECT_EQ(Stars(c.index), c.stars);
        EXPECT_EQ(Shown(c.index, "SkillState"), c.levelUp);
        EXPECT_EQ(Shown(c.index, "SkillNew"), c.isNew);
    }
    EXPECT_TRUE(Exists("BattleSkillWindow/Owned/ActiveSkillList/#1/Icon"));
    EXPECT_FALSE(Exists("BattleSkillWindow/Owned/ActiveSkillList/#2/Icon"));
    EXPECT_TRUE(Exists("BattleSkillWindow/Owned/PassiveSkillList/#1/Icon"));
    // Without a battle map to allow one, there is no reroll.
    EXPECT_FALSE(Exists("BattleSkillWindow/BtnRefresh"));
}

TEST_F(SkillChoice, NoCardLeavesAWordOrACharacterOrTwoAloneUnderItsDescription)
{
    struct English {
        ~English() { DBConfig::Language::SetCurrent(OrvenKit::Language::en); }
    } english;
    std::vector<int32_t> groups;
    for (const auto& [group, row] : DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(1)) {
        groups.push_back(group);
    }
    ASSERT_GT(groups.size(), 6u);
    // A card's description wraps at fourteen Chinese characters; a fifteenth left alone on the next line, or a short
    // last word, reads as cut off.
    for (const OrvenKit::Language language : {OrvenKit::Language::en, OrvenKit::Language::zh}) {
        DBConfig::Language::SetCurrent(language);
        for (size_t first = 0; first < groups.size(); first += 3) {
            List<int32_t> offered;
            for (size_t i = first; i < std::min(first + 3, groups.size()); ++i) {
                offered.Add(groups[i]);
            }
            pool().RandomBattleSkill(3);
            Open(WindowIDsStatic::BattleSkillWindow(), offered);
            Settle();
            for (int32_t card = 1; card <= offered.Count(); ++card) {
                Label& description = *Get<Label>(fmt::format("BattleSkillWindow/SkillPool/#{}/SkillDesc", card));
                const TextLayout& laid = description.layout();
                const std::vector<TextLayout::Line>& lines = laid.lines();
                ASSERT_FALSE(lines.empty());
                const TextLayout::Line& last = lines.back();
                EXPECT_TRUE(lines.size() == 1 || last.box.width >= 3 * last.textSize * laid.scale())
                    << offered[card - 1] << ": " << description.text();
            }
            manager->Close(WindowIDsStatic::BattleSkillWindow());
            Settle();
        }
    }
}

TEST_F(SkillChoice, APetsSlotShowsItsLockUntilThePlayersLevelOpensIt)
{
    // The sample opens the first pet's slot at level 1, and the second and third at 10 and 20 with a medal besides.
    for (const auto& [level, locks] : {std::pair{0, "LLL"}, std::pair{1, "-LL"}}) {
        SCOPED_TRACE(level);
        NetPlayer::sharedInstance().playerData().level = level;
        Offer({1002});
        std::string shown;
        for (int32_t slot = 1; slot <= 3; ++slot) {
            shown += Exists(fmt::format("BattleSkillWindow/Owned/PetSkillList/#{}/lock", slot)) ? 'L' : '-';
        }
        EXPECT_EQ(shown, locks);
        manager->Close(WindowIDsStatic::BattleSkillWindow());
        Settle();
    }
}

/// The skill choice of a hero whose Fan of Knives and Vitality are a pet's: the pool counts them as its active and
/// its passive skill.
class PetSkillChoice : public SkillChoice {
protected:
    PetSkillChoice()
        : SkillChoice({{"SkillRogueGroup", "id,rogue_group_id,skill_id,skill_type,weight\n"
                                           "1,1,1002,8,100\n"
                                           "2,1,3010,9,100\n"
                                           "3,1,1003,2,100\n"}})
    {}
};

TEST_F(PetSkillChoice, APetsSlotShowsItsSkillsIconInTheFrameOfItsKindAndNotAmongTheHeros)
{
    // The first pet's slot is open from level 1.
    NetPlayer::sharedInstance().playerData().level = 1;
    struct Case {
        int32_t id, group, level;
        std::string_view icon, frame;
    };
    for (const Case& c : {Case{10022, 1002, 2, "knives", BattleSkillWindow::activceSkillBg},
                          Case{3010, 3010, 1, "vigour", BattleSkillWindow::passiveSkillBg}}) {
        SCOPED_TRACE(c.group);
        battle->hero.skills.Clear();
        battle->hero.Own(c.id, c.group, c.level);
        Offer({1003});
        ASSERT_TRUE(Exists("BattleSkillWindow/Owned/PetSkillList/#1/Icon"));
        EXPECT_EQ(SpriteOf("BattleSkillWindow/Owned/PetSkillList/#1/Icon"), c.icon);
        EXPECT_EQ(SpriteOf("BattleSkillWindow/Owned/PetSkillList/#1/Icon/border"), c.frame);
        EXPECT_FALSE(Exists("BattleSkillWindow/Owned/PetSkillList/#2/Icon"));
        EXPECT_FALSE(Exists("BattleSkillWindow/Owned/ActiveSkillList/#1/Icon"));
        EXPECT_FALSE(Exists("BattleSkillWindow/Owned/PassiveSkillList/#1/Icon"));
        manager->Close(WindowIDsStatic::BattleSkillWindow());
        Settle();
    }
}

/// The skill choice where Frost Nova's first level and Vitality sound as they are picked.
class SoundedSkillChoice : public SkillChoice {
protected:
    static Testing::InlineTables Sounded()
    {
        Testing::InlineTables tables = Testing::SampleTables({"Skill", "SkillPassive"});
        for (auto& [name, rows] : tables) {
            std::istringstream in(rows);
            std::string sounded;
            bool header = true;
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && !line.starts_with('#')) {
                    const bool picked = line.starts_with("10031,") || line.starts_with("3010,");
                    line += header ? ",select_sound" : picked ? ",reborn" : ",";
                    header = false;
                }
                sounded += line + "\n";
            }
            rows = sounded;
        }
        return tables;
    }
    SoundedSkillChoice() : SkillChoice(Sounded()) {}
};

TEST_F(SoundedSkillChoice, APickedSkillSoundsItsChoiceWhetherActiveOrPassive)
{
    const Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::sharedInstance();
    ASSERT_TRUE(sounds);
    int32_t picked = 0;
    const Engine::Subscription heard = OrvenKit::UniSoundSystemCore::defaultSoundFXListener().Subscribe(
        [&](OrvenKit::SoundFXInstance& sound, OrvenKit::SFXCallbackMsgType type) {
            if (type == OrvenKit::SFXCallbackMsgType::Start) {
                if (const auto definition = sounds->GetSFXInfo(sound.m_soundFXId);
                    definition && definition->sfxName == "reborn") {
                    ++picked;
                }
            }
        });
    for (const int32_t group : {1003, 3010, 1002}) {
        SCOPED_TRACE(group);
        picked = 0;
        Offer({group});
        Tap("BattleSkillWindow/SkillPool/#1");
        RunSeconds(0.1);
        EXPECT_FALSE(Exists("BattleSkillWindow"));
        EXPECT_EQ(picked, group == 1002 ? 0 : 1) << "the knives have no sound of their own";
    }
}

/// The skill choice of a hero whose Vitality a mix made.
class MixedSkillChoice : public SkillChoice {
protected:
    MixedSkillChoice() : SkillChoice({{"SkillMix", "id,mix_skill_id\n1,3010"}}) {}
};

TEST_F(MixedSkillChoice, AHeldSkillThatAMixMadeIsFramedAsAMixedOne)
{
    Offer({1003});
    EXPECT_EQ(SpriteOf("BattleSkillWindow/Owned/ActiveSkillList/#1/Icon/border"), BattleSkillWindow::activceSkillBg);
    EXPECT_EQ(SpriteOf("BattleSkillWindow/Owned/PassiveSkillList/#1/Icon/border"), BattleSkillWindow::superSkillBg);
}

TEST_F(SkillChoice, GrantsTheTappedSkillAndCloses)
{
    Offer({1002, 1003});
    EXPECT_FALSE(Exists("BattleSkillWindow/SkillPool/#3"));
    Tap("BattleSkillWindow/SkillPool/#2");
    EXPECT_EQ(battle->hero.calls, std::vector<std::string>{"add 1003"});
    EXPECT_FALSE(Exists("BattleSkillWindow"));
}

TEST_F(SkillChoice, TheAutoSkipSwitchStopsLaterOffers)
{
    NetGM::Create();
    Receive(DevServer::Wire::G2U_GmLevel{.gmLevel = 1});
    Offer({1002});
    Tap("BattleSkillWindow/Gm/AutoSkip");
    EXPECT_TRUE(pool().isSkipSkillLvUp);
    EXPECT_TRUE(Exists("RollUpTipsWindow/=Level-ups will be skipped.")) << "in the player's language";
    Screenshot("skill_choice_skips");
    // Turned off and on again, each turn says what it does.
    Tap("BattleSkillWindow/Gm/AutoSkip");
    EXPECT_FALSE(pool().isSkipSkillLvUp);
    EXPECT_TRUE(Exists("RollUpTipsWindow/=Level-ups will be shown."));
    Tap("BattleSkillWindow/Gm/AutoSkip");
    EXPECT_TRUE(pool().isSkipSkillLvUp);
    Tap("BattleSkillWindow/Gm/BtnSkip");
    EXPECT_TRUE(battle->hero.calls.empty());
    EXPECT_FALSE(Exists("BattleSkillWindow"));
}

} // namespace
} // namespace TansyGame
