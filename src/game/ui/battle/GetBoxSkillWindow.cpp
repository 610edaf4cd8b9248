#include "game/ui/battle/GetBoxSkillWindow.h"

#include "engine/animation/Sequencer.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/tables/combat/SkillRogueGroup.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleHandOver.h"
#include "game/ui/battle/BoxSkillDetailItem.h"
#include "game/ui/framework/MeshesAhead.h"
#include "game/ui/framework/UIEffects.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/SystemStateBlock.h"
#include "objects/vfx/GOU_VFXPlayer.h"

namespace TansyGame {

namespace {

/// The most levels that a skill has.
constexpr int32_t kPrizesMostLevels = 16;

} // namespace

ENGINE_REGISTER(GetBoxSkillWindow)
{
    ENGINE_FIELDS(m_SkillList);
}

void GetBoxSkillWindow::OnPrepare()
{
    // A chest's prizes show minutes into a fight: their cells, and an effect for each, are ready from its start.
    m_SkillList->MakeCells(kMostPrizes);
    if (const Ref<VFXManager> effects = VFXManager::TryGet()) {
        effects->Reserve(kPrizeEffect, kMostPrizes);
    }
    // And the player of their effects, with room for one record each, where the first prize added it.
    vfxPlayer()->ReserveRecords(kMostPrizes);
    m_Skills.SetCapacity(std::max(m_Skills.Capacity(), kMostPrizes));
    m_Granted.reserve(static_cast<size_t>(kMostPrizes));
    ShowEveryPrizeAhead();
}

void GetBoxSkillWindow::ShowEveryPrizeAhead()
{
    // Every skill of the battle's pool at each of its levels is shown once in each entry, and the list built as its
    // canvas would draw it: the pictures are loaded, the names and descriptions shaped into their labels' room and
    // their glyphs drawn, where the first prizes did that in the frames that they came in. An opening fills the
    // entries anew.
    std::vector<Ref<BoxSkillDetailItem>> entries;
    for (const Ref<Transform> entry : m_SkillList->transform()->children()) {
        if (const Ref<BoxSkillDetailItem> item = entry->GetComponent<BoxSkillDetailItem>()) {
            entry->sceneObject()->SetActive(true);
            entries.push_back(item);
        }
    }
    if (entries.empty()) {
        return;
    }
    BuildMeshesAhead(*this);
    const int32_t pool = SkillHelper::sharedInstance().skillRogueGroup();
    for (const auto& [group, row] : DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(pool)) {
        for (int32_t lv = 1; lv <= kPrizesMostLevels; ++lv) {
            if (!DBConfig::Skill::GetSkillByGroupAndLevel(row->SkillId, lv) &&
                !DBConfig::SkillPassive::GetSkillByGroupAndLevel(row->SkillId, lv)) {
                break;
            }
            for (const Ref<BoxSkillDetailItem>& item : entries) {
                item->Show(row->SkillId, lv);
                BuildMeshesAhead(*item);
            }
        }
    }
    BoxSkillDetailItem::KeepPictures(this);
    for (const Ref<Sequencer>& sequence : GetComponentsInChildren<Sequencer>(Engine::Inactive::Include)) {
        sequence->MakeAhead();
    }
    for (const Ref<BoxSkillDetailItem>& item : entries) {
        item->sceneObject()->SetActive(false);
    }
}

void GetBoxSkillWindow::OnBeforeOpen()
{
    static const List<int32_t> none;
    const List<int32_t>* skills = FindArgObject<List<int32_t>>(0);
    SetSkillInfo(skills ? *skills : none);
}

void GetBoxSkillWindow::SetSkillInfo(const List<int32_t>& skills)
{
    // Into the window's own list, which keeps its room from one chest to the next.
    if (&skills != &m_Skills) {
        m_Skills.Clear();
        m_Skills.AddRange(skills);
    }
    m_Granted.assign(static_cast<size_t>(skills.Count()), false);
    m_SkillList->SetListData(
        m_Skills.Count(),
        [this](int32_t i, Ref<Transform> entry) {
            Grant(i);
            const Ref<BoxSkillDetailItem> item = entry->GetComponent<BoxSkillDetailItem>();
            if (item) {
                item->SetData(m_Skills[i]);
            }
            PlayUIEffect(vfxPlayer(), kPrizeEffect, item ? item->effectAnchor() : entry);
        },
        true, kEntryInterval);
}

void GetBoxSkillWindow::Grant(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_Granted.size()) || m_Granted[index]) {
        return;
    }
    m_Granted[index] = true;
    SkillHelper::sharedInstance().AddSkill(m_Skills[index]);
}

void GetBoxSkillWindow::OnBeforeClose()
{
    // A player who closes the list before every prize has appeared still gets them all.
    for (int32_t i = 0; i < m_Skills.Count(); ++i) {
        Grant(i);
    }
}

void GetBoxSkillWindow::OnAfterClose()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    // Under the result of a battle that has ended there is no battle to go back to.
    if (scene && scene->hasEnded()) {
        scene->curStatus = {};
        return;
    }
    if (scene && scene->mapCtr() && scene->mapCtr()->IsBossDead()) {
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::BattleExpWindow());
        }
    }
    if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet()) {
        sounds->Apply(GetArg<Shared<OrvenKit::SystemStateBlock>>(1, nullptr));
    }
    BattleHandOver::ResumeThen([] { SkillHelper::sharedInstance().CheckBattleStatus(); });
}

} // namespace TansyGame
