/*
 * Offers a set of skill groups as cards, adds the chosen one to the hero and closes. SkillItem
 * turns a group into a card by way of SkillLook, which gives rows of the active and passive tables
 * one shape. The window prepares cells, handlers and pictures once in OnPrepare; an opening then
 * only fills m_Offer and the three rows of owned skills. The battle is paused in OnEnabled and
 * handed back in OnDisabled, after which CheckLevelUp asks SkillHelper whether more is due.
 * Skills, the skip setting and the count of rerolls live in SkillHelper, not here.
 */
#include "game/ui/battle/BattleSkillWindow.h"

#include "engine/animation/Sequencer.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/messages/CommonMessages.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tables/Role.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillMix.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/tables/combat/SkillRogueGroup.h"
#include "game/tables/system/Global.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BattleHandOver.h"
#include "game/ui/framework/MeshesAhead.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"

namespace TansyGame {

using namespace BattleCells;
using DBConfig::Skill;
using DBConfig::SkillPassive;

namespace {

constexpr int32_t kTipSkipsLevelUps = 1010353;
constexpr int32_t kTipShowsLevelUps = 1010354;
constexpr std::string_view activceSkillNameBg = "battle_20";
constexpr std::string_view passiveSkillNameBg = "battle_19";
constexpr std::string_view superSkillNameBg = "battle_51";
constexpr std::string_view skillBigBg = "battle_17";
constexpr std::string_view superSkillBigBg = "battle_59";
constexpr std::string_view upSkillTag = "battle_58";
constexpr std::string_view evoSkillTag = "battle_56";
constexpr std::string_view kRoleLight = "battle_63";
constexpr std::string_view kRoleLightEvolved = "battle_65";
// The row of passive slots uses this count too.
constexpr int32_t kActiveSlots = SkillHelper::SKILL_MAX_COUNT;
/// Past the top level of any group.
constexpr int32_t kMostLevels = 16;

// Decides which of the two tables a group is looked up in, so a kind kept in the passive table has
// to be listed here.
bool BattleSkillIsPassiveKind(SkillUseType kind)
{
    return kind == SkillUseType::Passive || kind == SkillUseType::MasterPassive ||
           kind == SkillUseType::PartnerPassive || kind == SkillUseType::PetPassive;
}

/// The columns that a card shows, from either table of skills.
struct SkillLook {
    // The string views copy no text, so a look is good only for as long as the strings of its
    // table row are.
    int32_t id = 0;
    int32_t lv = 0;
    int32_t nextId = 0;
    std::string_view icon;
    std::string_view iconRole;
    std::string_view iconTag;
    int32_t name = 0;
    int32_t des = 0;
    std::string_view selectSound;
};

// A null row gives no look, so callers test one optional whichever table they asked.
template <class Row>
std::optional<SkillLook> LookOf(const Row& row)
{
    if (!row) {
        return std::nullopt;
    }
    SkillLook look{row->id, row->Lv, row->NextId, row->Icon, row->IconRole, {}, row->Name, row->Des, row->SelectSound};
    // Tested at compile time: a row type without the IconTag column still builds, and its look
    // keeps an empty tag.
    if constexpr (requires { row->IconTag; }) {
        look.iconTag = row->IconTag;
    }
    return look;
}

// `passive` must match the table that holds the group, since the other table is not tried.
std::optional<SkillLook> FindLook(int32_t group, int32_t level, bool passive)
{
    return passive ? LookOf(SkillPassive::GetSkillByGroupAndLevel(group, level))
                   : LookOf(Skill::GetSkillByGroupAndLevel(group, level));
}

std::optional<SkillLook> FindLookById(int32_t id, bool passive)
{
    return passive ? LookOf(SkillPassive::Get(id)) : LookOf(Skill::Get(id));
}

// Expects the slot to have a child "Icon" with its own child "border"; the frame tells the kind of
// skill.
void ShowOwnedSlot(Ref<Transform> slot, std::string_view icon, std::string_view frame)
{
    SetConfigSprite(ImageOf(slot, "Icon"), icon);
    SetBattleSprite(ImageOf(slot, "Icon/border"), frame);
}

} // namespace

ENGINE_REGISTER(SkillItem)
{
    ENGINE_FIELDS(m_Icon, m_SkillName, m_SkillDesc, m_SkillType, m_SkillBg, m_SkillState, m_SkillNew, m_StarList,
                  m_CompositeSkill, m_RoleLight, m_SkillRole, m_CommendNode, m_SkillActiveTag, m_SkillPassiveTag);
    // A card's layout may lack this tag, which is why Show tests it before use.
    type.Field("m_SkillTag", &Self::m_SkillTag).Optional();
}

// A group that the hero does not hold is shown at level 1. A held one passes its present level,
// and Show moves on to the level after it.
void SkillItem::SetSkillData(int32_t skillGroup)
{
    SkillHelper& helper = SkillHelper::sharedInstance();
    const Shared<ISkill> owned = helper.GetOwnerSkilEntityByGroup(skillGroup);
    Show(skillGroup, helper.GetUseType(skillGroup), owned ? owned->level() : 1, owned != nullptr);
}

// Looks up the row first, swaps it for the next level's if the group is held, and derives stars,
// frames and badges from whichever row is left. Cards are reused, so a node that one offer
// switches on has to be switched off again for another.
void SkillItem::Show(int32_t skillGroup, SkillUseType kind, int32_t lv, bool owned)
{
    const bool passive = BattleSkillIsPassiveKind(kind);
    const int32_t recommendLevel = DBConfig::Global::GetIntValue("SkillRecommend");
    std::optional<SkillLook> row = FindLook(skillGroup, lv, passive);
    // Passive cards never show this tag; hiding it before the row is checked covers the blank card
    // as well.
    if (passive && m_SkillTag) {
        m_SkillTag->sceneObject()->SetActive(false);
    }
    // Without a row the card is blanked here, before anything below reads through the empty
    // optional.
    if (!row) {
        m_RoleLight->sceneObject()->SetActive(false);
        SetBattleSprite(m_RoleLight, kRoleLight);
        m_SkillRole->SetSprite(nullptr);
        m_Icon->SetSprite(nullptr);
        m_SkillName->SetTextById(0);
        m_SkillDesc->SetTextById(0);
        SetBattleSprite(m_SkillBg, skillBigBg);
        m_SkillNew->SetActive(true);
        m_SkillState->sceneObject()->SetActive(false);
        ShowStars(0, false);
        return;
    }

    int32_t stars = 0;
    bool evolved = false;
    if (row->nextId != 0) {
        if (owned) {
            // If the hero holds level 2, the row of level 3 replaces it, so text, icon and stars
            // describe what choosing gives. If the next row is not found, the held level stays on
            // show.
            if (const std::optional<SkillLook> next = FindLookById(row->nextId, passive)) {
                row = next;
            }
        }
        SetBattleSprite(m_SkillType, passive ? passiveSkillNameBg : activceSkillNameBg);
        stars = row->lv;
    } else {
        SetBattleSprite(m_SkillType, superSkillNameBg);
        // A row with nothing after it counts as evolved only at level 1, which means a group of a
        // single level. The last level of a longer group gets the name frame above but not the
        // evolved look.
        evolved = row->lv == 1;
    }

    m_SkillPassiveTag->SetActive(passive);
    m_SkillActiveTag->SetActive(!passive);
    if (!passive && m_SkillTag) {
        m_SkillTag->sceneObject()->SetActive(!row->iconTag.empty());
        SetConfigSprite(m_SkillTag, row->iconTag);
    }

    // A weapon skill takes the picture of the current leader instead of the one in its row. With
    // no picture the light behind it is hidden too.
    const std::string role = kind == SkillUseType::Weapon ? GetMasterIcon() : std::string(row->iconRole);
    m_RoleLight->sceneObject()->SetActive(!role.empty());
    SetBattleSprite(m_RoleLight, evolved ? kRoleLightEvolved : kRoleLight);
    SetConfigSprite(m_SkillRole, role);
    SetConfigSprite(m_Icon, row->icon);

    m_SkillDesc->SetTextById(row->des);
    m_SkillName->SetTextById(row->name);

    // Uses the id of the row on show, which for a held group is the next level's and not the held
    // one's.
    m_composite = GetCompositeSkills(row->id, !passive);
    ShowComposite();
    const List<int32_t>& composite = m_composite;

    const Ref<BattleScene> scene = BattleScene::TryGet();
    const int32_t heroLevel = scene && scene->player() ? scene->player()->level() : 0;
    // The recommendation is for low levels only: the hero must be below SkillRecommend, and the
    // stage must name the group or a linked skill be held. Without a hero the level counts as 0.
    m_CommendNode->SetActive(heroLevel < recommendLevel && (IsCommendSkill(skillGroup) || composite.Count() > 0));

    if (evolved) {
        SetBattleSprite(m_SkillBg, superSkillBigBg);
        SetBattleSprite(m_SkillState, evoSkillTag);
        m_SkillState->sceneObject()->SetActive(true);
        m_SkillNew->SetActive(false);
    } else {
        SetBattleSprite(m_SkillBg, skillBigBg);
        // A new skill comes here with 1 star and keeps the "new" mark. One held at level 1 is
        // offered at level 2, has 2 stars and gets the upgrade tag in its place.
        const bool levelUp = stars > 1;
        if (levelUp) {
            SetBattleSprite(m_SkillState, upSkillTag);
        }
        m_SkillState->sceneObject()->SetActive(levelUp);
        m_SkillNew->SetActive(!levelUp);
    }
    ShowStars(stars, evolved);
}

// A star's first child is its picture and the second a marker on the newest star. With 3 stars,
// pictures 0 to 2 are lit and the marker stands on index 2; an evolved card lights them all, and 0
// stars light none.
void SkillItem::ShowStars(int32_t stars, bool evolved)
{
    for (int32_t i = 0; i < m_StarList->childCount(); ++i) {
        const Ref<Transform> star = m_StarList->child(i);
        const Ref<Image> picture = star->childCount() > 0 ? star->child(0)->GetComponent<Image>() : nullptr;
        const Ref<Transform> marker = star->childCount() > 1 ? star->child(1) : nullptr;
        if (picture) {
            SetBattleSprite(picture, evolved ? BattleCells::kStarEvolved : BattleCells::kStar);
            picture->sceneObject()->SetActive(evolved || i < stars);
        }
        if (marker) {
            marker->sceneObject()->SetActive(evolved || i + 1 == stars);
        }
    }
}

void SkillItem::ShowComposite()
{
    if (const Ref<Transform> holder = m_CompositeSkill->transform()->parent()) {
        holder->sceneObject()->SetActive(m_composite.Count() > 0);
    }
    // The callback reads the member and not a local list, so a cell filled after this method
    // returns still finds its data, as long as the card exists.
    m_CompositeSkill->SetListData(m_composite.Count(), [this](int32_t i, Ref<Transform> cell) {
        const List<int32_t>& composite = m_composite;
        if (const std::optional<SkillLook> active = FindLookById(composite[i], false)) {
            ShowOwnedSlot(cell, active->icon, BattleSkillWindow::activceSkillBg);
        } else if (const std::optional<SkillLook> other = FindLookById(composite[i], true)) {
            ShowOwnedSlot(cell, other->icon, BattleSkillWindow::passiveSkillBg);
        }
    });
}

// The table receives the ownership test, and its answer is filtered by the same test again, so the
// result holds owned groups only, whatever the table returns.
List<int32_t> SkillItem::GetCompositeSkills(int32_t skillId, bool isActive)
{
    const auto owns = [](int32_t group) {
        return static_cast<bool>(SkillHelper::sharedInstance().GetOwnerSkilEntityByGroup(group));
    };
    const List<int32_t> linked =
        isActive ? Skill::GetSkillComposite(skillId, owns) : SkillPassive::GetSkillComposite(skillId, owns);
    List<int32_t> owned;
    for (const int32_t group : linked) {
        if (owns(group)) {
            owned.Add(group);
        }
    }
    return owned;
}

// With no battle, no arguments or no stage row the answer is no, so a card can be filled outside a
// battle, as the preparation may do.
bool SkillItem::IsCommendSkill(int32_t skillGroup)
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene || !scene->battleArgs()) {
        return false;
    }
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(scene->battleArgs()->cfgId);
    if (!stage) {
        return false;
    }
    for (const int32_t group : stage->RecommendSkill) {
        if (group == skillGroup) {
            return true;
        }
    }
    return false;
}

// A missing leader or role row gives an empty string, which Show takes as the sign to hide the
// role light.
std::string SkillItem::GetMasterIcon()
{
    NetRole& roles = NetRole::sharedInstance();
    const Shared<MasterData> leader = roles.GetMaster(roles.curaMasterId());
    if (!leader || !leader->roleCfg()) {
        return {};
    }
    return std::string(leader->roleCfg()->RoleTexture);
}

ENGINE_REGISTER(BattleSkillWindow)
{
    ENGINE_FIELDS(m_SkillPool, m_ActiveSkillList, m_PassivitykillList, m_PetSkillList, m_BtnRefresh, m_Anima, m_ObjGm,
                  m_GmSkipBtn, m_Toggle);
}

void BattleSkillWindow::OnPrepare()
{
    // The first level's choice comes a minute or more into the fight: its cards and slots are made with the battle.
    m_SkillPool->MakeCells(SkillHelper::kLevelUpChoices);
    m_ActiveSkillList->MakeCells(kActiveSlots);
    m_PassivitykillList->MakeCells(kActiveSlots);
    m_PetSkillList->MakeCells(SkillHelper::SKILL_PET_MAX_COUNT);
    SkillHelper::sharedInstance().MakeRoomForAChoice();
    // Room for the largest number of skills of a kind, so that filling these maps at a choice need
    // not allocate.
    for (SkillHelper::OwnedSkills* owned : {&m_ActiveSkill, &m_PassivitySkill, &m_PetSkill}) {
        owned->Reserve(SkillHelper::kMostOwnedOfAKind);
    }
    for (List<Shared<ISkill>>* shown : {&m_activeShown, &m_passiveShown, &m_petShown}) {
        // The larger of the two values, so preparing again never shrinks a list that has already
        // grown.
        shown->SetCapacity(std::max(shown->Capacity(), SkillHelper::kMostOwnedOfAKind));
    }
    m_Offer.SetCapacity(std::max(m_Offer.Capacity(), SkillHelper::kLevelUpChoices));
    SetHandlers();
    ShowEveryOfferAhead();
}

// Collects the cards and slots, switches them on, runs the pools through them, then hides them and
// puts the hero's real skills back. The order matters: cells are gathered from the lists'
// children, so OnPrepare must have made them before this runs.
void BattleSkillWindow::ShowEveryOfferAhead()
{
    // Every group that the battle's pool may offer, at each of its levels, is shown once on every card and in every
    // slot, and the window built as its canvas would draw it: the pictures are loaded, the tables read, and the labels
    // and images take their meshes' room and their glyphs, where the first choice did all of that in the frame that
    // it opened in (some 1,800 allocations). The window fills itself anew as it opens.
    std::vector<Ref<SkillItem>> cards;
    for (int32_t i = 0; i < m_SkillPool->transform()->childCount(); ++i) {
        if (const Ref<SkillItem> card = m_SkillPool->transform()->child(i)->GetComponent<SkillItem>()) {
            cards.push_back(card);
        }
    }
    std::vector<Ref<Transform>> slots;
    for (const Ref<CommonList>& list : {m_ActiveSkillList, m_PassivitykillList, m_PetSkillList}) {
        for (int32_t i = 0; i < list->transform()->childCount(); ++i) {
            slots.push_back(list->transform()->child(i));
        }
    }
    // Leaves before anything has been switched on, so there is nothing to undo.
    if (cards.empty()) {
        return;
    }
    // Shown, as an opening shows them, so that the lists lay them out: the window itself is not, and nothing in it
    // wakes.
    for (const Ref<SkillItem>& card : cards) {
        card->sceneObject()->SetActive(true);
    }
    for (const Ref<Transform>& slot : slots) {
        slot->sceneObject()->SetActive(true);
    }
    BuildMeshesAhead(*this);
    const SkillHelper& helper = SkillHelper::sharedInstance();
    // The battle's own pool comes first, then the filler pool that is shared between battles.
    for (const int32_t pool : {helper.skillRogueGroup(), SkillHelper::kFillerRogueGroup}) {
        for (const auto& [group, row] : DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(pool)) {
            const auto kind = static_cast<SkillUseType>(row->SkillType);
            const bool passive = BattleSkillIsPassiveKind(kind);
            // The mixes that the slots and the pool's draw look up.
            DBConfig::SkillMix::GetSkillMixRecipeByGroup(row->SkillId);
            // A hero who holds the level below is offered each level with its own look.
            for (int32_t lv = 1; lv <= kMostLevels; ++lv) {
                // Levels are taken to run from 1 without gaps, so the first one missing ends the
                // group. With five levels, the sixth lookup breaks the loop; kMostLevels only
                // bounds it.
                const std::optional<SkillLook> look = FindLook(row->SkillId, lv, passive);
                if (!look) {
                    break;
                }
                for (const Ref<SkillItem>& card : cards) {
                    // Passed as not owned so that the card shows `lv` itself; as owned it would
                    // step on to the level after it, and level 1 would never be shown.
                    card->Show(row->SkillId, kind, lv, false);
                }
                for (const Ref<Transform>& slot : slots) {
                    ShowOwnedSlot(slot, look->icon,
                                  look->nextId == 0 ? superSkillBg
                                  : passive         ? passiveSkillBg
                                                    : activceSkillBg);
                }
                // The cards and slots alone, where what changes is: the window was laid out whole first.
                for (const Ref<SkillItem>& card : cards) {
                    BuildMeshesAhead(*card);
                }
                for (const Ref<Transform>& slot : slots) {
                    BuildMeshesAhead(*slot);
                }
            }
        }
    }
    BuildMeshesAhead(*this);
    // The frames of the cards and slots, kept for the window: the pictures' sweep lets go of what no image shows, and a
    // later choice comes after the last one has closed.
    KeepBattleSprites(this, {activceSkillNameBg, passiveSkillNameBg, superSkillNameBg, skillBigBg, superSkillBigBg,
                             upSkillTag, evoSkillTag, kRoleLight, kRoleLightEvolved, BattleCells::kStar,
                             BattleCells::kStarEvolved, activceSkillBg, passiveSkillBg, superSkillBg});
    // Hidden again because they were switched on only for measuring. Filling the lists for a real
    // choice decides anew which ones show.
    for (const Ref<SkillItem>& card : cards) {
        card->sceneObject()->SetActive(false);
    }
    for (const Ref<Transform>& slot : slots) {
        slot->sceneObject()->SetActive(false);
    }
    // The slots as they stand, with what their locks ask of the services and the tables.
    RefreshOwnerSkill();
}

void BattleSkillWindow::OnBeforeOpen()
{
    // Read where it lies: a copy of the offer took a list from the heap at every choice.
    if (const List<int32_t>* offer = FindArgObject<List<int32_t>>(0)) {
        RefreshRandomSkill(*offer);
    } else {
        // Opened without an offer, the window clears the cards of the last choice instead of
        // showing them again.
        RefreshRandomSkill({});
    }
    RefreshOwnerSkill();
    SetAdvButtonState();
}

// Pausing here and resuming in OnDisabled ties the pause to the window being shown, whichever way
// it is closed.
void BattleSkillWindow::OnEnabled()
{
    UIWindow::OnEnabled();
    m_ObjGm->SetActive(NetGM::sharedInstance().GmLevel() > 0);
    SetHandlers();
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Pause();
        // Set silently: the ordinary change would run the toggle's handler and put up its tip at
        // every opening.
        m_Toggle->SetOnSilently(SkillHelper::sharedInstance().isSkipSkillLvUp);
    }
}

void BattleSkillWindow::OnDisabled()
{
    UIWindow::OnDisabled();
    // CheckLevelUp is static, so it needs no live window when it runs after the resume.
    BattleHandOver::ResumeThen(&CheckLevelUp);
}

void BattleSkillWindow::CloseForTheResult(Ref<WindowsManager> manager)
{
    manager->Close(WindowIDsStatic::BattleSkillWindow());
}

void BattleSkillWindow::CheckLevelUp()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene) {
        return;
    }
    // Lowered before the helper looks at the battle, so whatever that check starts meets a cleared
    // flag. It is lowered without a hero too.
    scene->startUpLevel = false;
    if (scene->player()) {
        SkillHelper::sharedInstance().CheckBattleStatus();
    }
}

// Copies the offer into m_Offer, because the click handlers read it long after the argument may be
// gone. The argument must not be m_Offer itself, which is emptied first.
void BattleSkillWindow::RefreshRandomSkill(const List<int32_t>& skills)
{
    m_Offer.Clear();
    m_Offer.AddRange(skills);
    SetHandlers();
    m_SkillPool->SetListData(m_Offer.Count(), [this](int32_t i, Ref<Transform> cell) {
        if (const Ref<SkillItem> card = cell->GetComponent<SkillItem>()) {
            card->SetSkillData(m_Offer[i]);
        }
    });
}

// Reached from preparation, from enabling and from filling the cards; the first of them does the
// work and later calls return at once.
void BattleSkillWindow::SetHandlers()
{
    // Once for the window, rather than at every opening: each handler set takes from the heap.
    if (std::exchange(m_handlersSet, true)) {
        return;
    }
    // The loop below gives handlers only to cards that exist, so they are made first.
    m_SkillPool->MakeCells(SkillHelper::kLevelUpChoices);
    for (int32_t i = 0; i < m_SkillPool->transform()->childCount(); ++i) {
        if (const Ref<Button> button = m_SkillPool->transform()->child(i)->GetComponent<Button>()) {
            // Holds the card's position and not its group: after a reroll the same handler picks
            // the group that now stands at `i`. This relies on cell `i` of the list being child
            // `i`. A click beyond a short offer does nothing.
            UIExtension::OnClickSet(button, [this, i] {
                if (i < m_Offer.Count()) {
                    Choose(m_Offer[i]);
                }
            });
        }
    }
    UIExtension::OnClickSet(m_BtnRefresh, {this, &BattleSkillWindow::Reroll});
    UIExtension::OnClickSet(m_GmSkipBtn, {this, &UIWindow::Close});
    // Keeps the setting in the helper, where it outlasts this window, and tells the player which
    // way it now stands.
    UIExtension::OnValueChangeSet(m_Toggle, [](bool isOn) {
        SkillHelper::sharedInstance().isSkipSkillLvUp = isOn;
        CommonUtils::ShowTips(isOn ? kTipSkipsLevelUps : kTipShowsLevelUps);
    });
}

void BattleSkillWindow::Choose(int32_t group)
{
    // The sound comes from the group's level 1 row, whatever level is being gained. The active
    // table is asked first, so it wins if both know the group.
    std::optional<SkillLook> first = FindLook(group, 1, false);
    if (!first) {
        first = FindLook(group, 1, true);
    }
    if (first && !first->selectSound.empty()) {
        SFX::PostUI(first->selectSound);
    }
    // Added before closing, so the check that follows the window's disabling already finds the new
    // skill.
    SkillHelper::sharedInstance().AddSkill(group);
    Close();
}

// Must run before the three slot methods, which read the maps that it fills.
void BattleSkillWindow::GetSkillByType()
{
    const SkillHelper& helper = SkillHelper::sharedInstance();
    helper.GetOwnerSkillsByType(SkillUseType::Active, m_ActiveSkill);
    helper.GetOwnerSkillsByType(SkillUseType::Passive, m_PassivitySkill);
    helper.GetOwnerSkillsByType(SkillUseType::PetActive, m_PetSkill);
}

void BattleSkillWindow::RefreshOwnerSkill()
{
    GetSkillByType();
    ShowActiveSlots();
    ShowPassiveSlots();
    ShowPetSlots();
}

void BattleSkillWindow::ShowActiveSlots()
{
    // The map has no positions, so its skills are laid out in a list whose index is the slot's
    // index.
    m_activeShown.Clear();
    for (const auto& [group, skill] : m_ActiveSkill) {
        m_activeShown.Add(skill);
    }
    // All slots are filled, not just the taken ones, so that free slots stay visible. With two
    // skills owned, slots 0 and 1 show an icon and the rest hide theirs.
    m_ActiveSkillList->SetListData(kActiveSlots, [this](int32_t i, Ref<Transform> slot) {
        const List<Shared<ISkill>>& owned = m_activeShown;
        Show(slot, "Icon", i < owned.Count());
        if (i >= owned.Count()) {
            return;
        }
        if (const Row<Skill> row = Skill::Get(owned[i]->id())) {
            // A group for which the mix table has a recipe gets the super frame in place of the
            // ordinary one.
            const bool mixed = static_cast<bool>(DBConfig::SkillMix::GetSkillMixRecipeByGroup(row->GroupId));
            ShowOwnedSlot(slot, row->Icon, mixed ? superSkillBg : activceSkillBg);
        }
    });
}

void BattleSkillWindow::ShowPassiveSlots()
{
    m_passiveShown.Clear();
    for (const auto& [group, skill] : m_PassivitySkill) {
        m_passiveShown.Add(skill);
    }
    m_PassivitykillList->SetListData(kActiveSlots, [this](int32_t i, Ref<Transform> slot) {
        const List<Shared<ISkill>>& owned = m_passiveShown;
        Show(slot, "Icon", i < owned.Count());
        if (i >= owned.Count()) {
            return;
        }
        if (const Row<SkillPassive> row = SkillPassive::Get(owned[i]->id())) {
            const bool mixed = static_cast<bool>(DBConfig::SkillMix::GetSkillMixRecipeByGroup(row->GroupId));
            ShowOwnedSlot(slot, row->Icon, mixed ? superSkillBg : passiveSkillBg);
        }
    });
}

// Differs from the other two rows in that a slot may be locked, and in that the battle's pool row
// decides which table a skill is read from.
void BattleSkillWindow::ShowPetSlots()
{
    m_petShown.Clear();
    for (const auto& [group, skill] : m_PetSkill) {
        m_petShown.Add(skill);
    }
    m_PetSkillList->SetListData(SkillHelper::SKILL_PET_MAX_COUNT, [this](int32_t i, Ref<Transform> slot) {
        const List<Shared<ISkill>>& owned = m_petShown;
        const bool unlocked = NetPet::CheckPetFightPosUnlock(i);
        Show(slot, "lock", !unlocked);
        // A locked slot shows no icon even if a skill stands at its index.
        const bool filled = unlocked && i < owned.Count();
        Show(slot, "Icon", filled);
        if (!filled) {
            return;
        }
        const Shared<ISkill>& skill = owned[i];
        const Row<DBConfig::SkillRogueGroup> pool = DBConfig::SkillRogueGroup::GetSkillRogueGroupBySkillGroup(
            skill->group(), SkillHelper::sharedInstance().skillRogueGroup());
        // The skill is not in this battle's pool, so the icon switched on above goes off again.
        if (!pool) {
            Show(slot, "Icon", false);
            return;
        }
        if (pool->SkillType == static_cast<int32_t>(SkillUseType::PetPassive)) {
            if (const Row<SkillPassive> row = SkillPassive::GetSkillByGroupAndLevel(pool->SkillId, skill->level())) {
                ShowOwnedSlot(slot, row->Icon, passiveSkillBg);
            }
        } else if (pool->SkillType == static_cast<int32_t>(SkillUseType::PetActive)) {
            if (const Row<Skill> row = Skill::GetSkillByGroupAndLevel(pool->SkillId, skill->level())) {
                ShowOwnedSlot(slot, row->Icon, activceSkillBg);
            }
        }
    });
}

// Without a battle or a map row no reroll is allowed. With RerollSkill at 2, the button shows
// after 0 and 1 rerolls and goes after the second.
void BattleSkillWindow::SetAdvButtonState()
{
    int32_t allowed = 0;
    if (const Ref<BattleScene> scene = BattleScene::TryGet(); scene && scene->battleArgs()) {
        if (const Row<DBConfig::Maps> map = DBConfig::Maps::Get(scene->battleArgs()->mapId)) {
            allowed = map->RerollSkill;
        }
    }
    m_BtnRefresh->sceneObject()->SetActive(SkillHelper::sharedInstance().advRefreshCount < allowed);
}

void BattleSkillWindow::Reroll()
{
    CommonUtils::PlayVideo(Msg::AdvType::RefreshSkill,
                           {this, [this] {
                                SkillHelper& helper = SkillHelper::sharedInstance();
                                // Counted before SetAdvButtonState compares it, so the last reroll
                                // allowed hides the button at once.
                                helper.advRefreshCount += 1;
                                RefreshRandomSkill(helper.RandomBattleSkill(SkillHelper::kLevelUpChoices));
                                SetAdvButtonState();
                                m_Anima->Replay();
                                WindowIDsStaticCache::SafeCloseWindow(WindowIDsStatic::BattlePauseWindow());
                            }});
}

} // namespace TansyGame
