/*
 * Builds the pause screen from the state of the running battle. Opening it pauses the scene, asks
 * SkillHelper for the hero's active, passive and pet skills in turn, and spreads each kind over a
 * fixed number of slots, while a strip of counters is filled from a list of codes. A slot draws a
 * skill from its group and level, looking in the active table before the passive one. Going on
 * closes the window and resumes the battle, whereas giving up first asks for confirmation and then
 * quits the battle.
 */
#include "game/ui/battle/BattlePauseWindow.h"

#include "game/battle/session/BattleScene.h"
#include "game/features/player/NetItem.h"
#include "game/tables/Item.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillMix.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/units/skills/SkillHelper.h"

namespace TansyGame {

using namespace BattleCells;

namespace {

constexpr int32_t kTextGiveUpQuestion = 1000143;
constexpr int32_t kTextGainsLost = 1000083;
constexpr int32_t kTextWavesKept = 1000689;
constexpr int32_t kTextLeaveBattle = 1000696;
constexpr int32_t kTextStay = 1000697;
constexpr int32_t kTicketItem = 200001;
constexpr int32_t kSkillSlots = SkillHelper::SKILL_MAX_COUNT;

// Fills exactly `slots` cells, in the order in which `owned` is walked. With two skills and four
// slots, cells 0 and 1 get a skill and cells 2 and 3 get null, which draws them empty. Skills
// beyond the last slot are not shown.
void FillSlots(Ref<CommonList> list, int32_t slots, const SkillHelper::OwnedSkills& owned)
{
    // A vector gives the cells access by index, and its shared references keep the skills alive
    // for as long as the list holds the callback.
    std::vector<Shared<ISkill>> skills;
    for (const auto& [group, skill] : owned) {
        skills.push_back(skill);
    }
    list->SetListData<BattlePauseSkillItem>(slots, [skills](int32_t i, BattlePauseSkillItem& slot) {
        slot.SetSkillData(i < static_cast<int32_t>(skills.size()) ? skills[i].get() : nullptr);
    });
}

} // namespace

ENGINE_REGISTER(BattlePauseSkillItem)
{
    ENGINE_FIELDS(m_SkillIcon, m_StarList);
    // These two parts may be absent from a layout, so each use of them below tests for null first.
    type.Field("m_SkillTag", &Self::m_SkillTag).Optional();
    type.Field("m_NoneSkill", &Self::m_NoneSkill).Optional();
}

void BattlePauseSkillItem::SetSkillData(const ISkill* skill)
{
    if (skill == nullptr) {
        m_StarList->sceneObject()->SetActive(false);
        m_SkillIcon->sceneObject()->SetActive(false);
        if (m_NoneSkill) {
            m_NoneSkill->SetActive(true);
        }
        return;
    }
    // The cell may have been drawn empty before, which left this marker on.
    if (m_NoneSkill) {
        m_NoneSkill->SetActive(false);
    }
    ShowSkill(skill->group(), skill->level());
}

void BattlePauseSkillItem::SetSkillData(int32_t group, int32_t level)
{
    ShowSkill(group, level);
}

void BattlePauseSkillItem::ShowSkill(int32_t group, int32_t level)
{
    m_SkillIcon->sceneObject()->SetActive(true);
    // Hidden first and shown again only for an active skill with a tag, so that a cell used again
    // does not keep the tag of its former skill.
    if (m_SkillTag) {
        m_SkillTag->sceneObject()->SetActive(false);
    }
    // The active table is asked first and the passive one only when it has no row. A group and
    // level found in neither leave the icon's picture as it was.
    const Row<DBConfig::Skill> row = DBConfig::Skill::GetSkillByGroupAndLevel(group, level);
    if (row) {
        if (m_SkillTag && !row->IconTag.empty()) {
            m_SkillTag->sceneObject()->SetActive(true);
            SetConfigSprite(m_SkillTag, row->IconTag);
        }
        SetConfigSprite(m_SkillIcon, row->Icon);
    } else if (const Row<DBConfig::SkillPassive> passive =
                   DBConfig::SkillPassive::GetSkillByGroupAndLevel(group, level)) {
        SetConfigSprite(m_SkillIcon, passive->Icon);
    }
    // Evolved means that the group has a mix recipe and that this level is its last, with no next
    // row. A passive skill never counts, as `row` is null for it.
    const bool super = DBConfig::SkillMix::GetSkillMixRecipeByGroup(group) && row && row->NextId == 0;
    m_StarList->sceneObject()->SetActive(true);
    // The layout decides how many stars there are: the list is asked for as many entries as it
    // already has children.
    const int32_t stars = m_StarList->transform()->childCount();
    m_StarList->SetListData(stars, [super, level](int32_t i, Ref<Transform> star) {
        star->sceneObject()->SetActive(true);
        if (star->childCount() > 1) {
            star->child(1)->sceneObject()->SetActive(false);
        }
        const Ref<Image> lit = star->childCount() > 0 ? star->child(0)->GetComponent<Image>() : nullptr;
        if (!lit) {
            return;
        }
        SetBattleSprite(lit, super ? BattleCells::kStarEvolved : BattleCells::kStar);
        // With five stars, level 3 lights stars 0, 1 and 2 and leaves 3 and 4 dark. An evolved
        // skill lights all of them, whatever its level.
        lit->sceneObject()->SetActive(super || i < level);
    });
}

ENGINE_REGISTER(BattleResCoin)
{
    ENGINE_FIELDS(m_CoinList);
}

void BattleResCoin::SetCoinList(const std::vector<int32_t>& param)
{
    struct Coin {
        int32_t count = 0;
        std::string icon;
    };
    // A counter without a picture, such as that of an item that the content has no row for, is left out rather than
    // shown as a bare number.
    std::vector<Coin> coins;
    for (const int32_t code : param) {
        Coin coin;
        switch (code) {
        case 0:
            coin.icon = "Item/item_103";
            break;
        case 1:
            // Without a battle the count stays 0, but the entry is still shown, since its icon
            // does not depend on the scene.
            if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
                coin.count = scene->monsterKilledCount();
            }
            coin.icon = "BattleWindow/killMonster";
            break;
        case 2:
            coin.count = NetItem::sharedInstance().GetItemNumByID(kTicketItem);
            if (const Row<DBConfig::Item> item = DBConfig::Item::Get(kTicketItem)) {
                coin.icon = item->Icon;
            }
            break;
        default:
            // An unknown code leaves the icon empty, so the check below drops it.
            break;
        }
        if (!coin.icon.empty()) {
            coins.push_back(std::move(coin));
        }
    }
    m_CoinList->SetListData(static_cast<int32_t>(coins.size()), [coins](int32_t i, Ref<Transform> row) {
        Show(row, "Add", false);
        SetText(row, "Num", std::to_string(coins[i].count));
        Show(row, "Icon", true);
        SetConfigSprite(ImageOf(row, "Icon"), coins[i].icon);
    });
}

ENGINE_REGISTER(BattlePauseWindow)
{
    ENGINE_FIELDS(m_BtnGo, m_BtnMain, m_BtnSkillRank, m_Rescoin, m_ActiveSkillList, m_PassiveSkillList, m_PetSkillList);
}

void BattlePauseWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnGo, {this, &BattlePauseWindow::GoOn});
    UIExtension::OnClickSet(m_BtnMain, {this, &BattlePauseWindow::GiveUp});
    UIExtension::OnClickSet(m_BtnSkillRank, [] {
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::SkillSummaryWindow());
        }
    });
}

void BattlePauseWindow::OnBeforeOpen()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    // With no battle there is nothing to pause, and the lists keep what they showed.
    if (!scene) {
        return;
    }
    scene->Pause();
    const SkillHelper& helper = SkillHelper::sharedInstance();
    // One container serves all three kinds, because FillSlots has copied the skills out before the
    // next query uses it again.
    SkillHelper::OwnedSkills owned;
    helper.GetOwnerSkillsByType(SkillUseType::Active, owned);
    FillSlots(m_ActiveSkillList, kSkillSlots, owned);
    helper.GetOwnerSkillsByType(SkillUseType::Passive, owned);
    FillSlots(m_PassiveSkillList, kSkillSlots, owned);
    helper.GetOwnerSkillsByType(SkillUseType::PetActive, owned);
    FillSlots(m_PetSkillList, SkillHelper::SKILL_PET_MAX_COUNT, owned);
    m_Rescoin->SetCoinList({0, 1, 2});
}

void BattlePauseWindow::GoOn()
{
    Close();
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Resume();
    }
}

void BattlePauseWindow::GiveUp()
{
    // The kind of battle changes only the second text of the question. Both kinds leave by the
    // same call.
    const Ref<BattleScene> scene = BattleScene::TryGet();
    const bool warGame = scene && scene->battleType() == static_cast<int32_t>(BattleArgs::Type::WarGame);
    using DBConfig::Language;
    CommonUtils::OpenConfirmWindow(
        Language::GetString(kTextGiveUpQuestion), Language::GetString(warGame ? kTextWavesKept : kTextGainsLost),
        Language::GetString(kTextLeaveBattle), Language::GetString(kTextStay),
        [] {
            // The scene is looked up again when the player answers, since the battle may have gone
            // while the question stood open. Nothing of this window is captured, so the answer
            // does not depend on it either.
            if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
                battle->QuitBattle();
            }
        },
        {}, ConfirmType::YesOrNo);
}

} // namespace TansyGame
