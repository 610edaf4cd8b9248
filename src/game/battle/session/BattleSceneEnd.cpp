/*
 * Ends a battle by win, loss or quit, carries a fallen hero through death and revival, switches
 * the main weapon, and posts level-progress points. The shared m_status gates it all: the three
 * endings act only while isRunning() holds and first set GameEnd, so a late or second ending does
 * nothing. A fall sets PlayerDead, pauses the battle and zooms the camera. After the zoom, the
 * hero's fall leads to the revive window or BattleLose, and the enemy master's fall to BattleWin.
 * A revival sets PlayerLoaded again and resumes. InitGAStart must run before PostLevelGAStar can
 * post.
 */
#include "engine/core/Arithmetic.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/features/stages/BattleCache.h"
#include "game/guides/NetGuide.h"
#include "game/messages/ItemMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/combat/SkillMix.h"
#include "game/tables/growth/Equip.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/logging/LogFile.h"
#include "launcher/glue/Plugins.h"
#include "launcher/net/WebGameProgressor.h"

#include <array>

namespace TansyGame {

namespace {

constexpr float kDeathZoomSeconds = 2;
// Taken off the lens size, not a factor: a size of 5 zooms to 3. A size of 2 or less is not zoomed
// at all, as nothing positive would be left.
constexpr float kDeathZoomIn = 2;
constexpr float kReviveZoomSeconds = 0.5F;
constexpr float kDeathShakeDuration = 1;
constexpr float kDeathShakePower = 0.6F;
constexpr std::string_view kReloadSound = "reload";

void StopMusic()
{
    Utils::PCall(Plugins::AudioAPIWrapper::StopMusic);
}

} // namespace

// PlayerDead counts as running because the battle is still undecided then: BattleLose and
// BattleWin are called from that state when the death zoom ends, and would be turned away without
// it.
bool BattleScene::isRunning() const
{
    return m_status == Status::Entered || m_status == Status::PlayerLoaded || m_status == Status::PlayerDead;
}

int32_t BattleScene::wholeSeconds() const
{
    return ToInt32(gameTime());
}

// Keeps the result on the scene first, so it is set even when there is nobody to report to.
void BattleScene::ReportResult(E_BattleResult result, RewardList rewards)
{
    m_battleResult = result;
    // A test battle tells no server and no mode of the lobby, whose handler may still be the last battle's.
    if (battleType() == static_cast<int32_t>(BattleType::GMTest)) {
        Sig().Battle.TestBattleEnd.Raise();
        return;
    }
    if (m_battleArgs && m_battleArgs->result) {
        // The record has to be in place before Report, so that whoever handles the report can read
        // it from the same result object.
        m_battleArgs->result->record = MakeRecord();
        m_battleArgs->result->Report(m_battleArgs->cfgId, wholeSeconds(), static_cast<int8_t>(result), rewards);
    }
}

// Gathers the battle's counters into one value. Without a hero the skill damage is 0, and without
// a SkillHelper the record simply lists no owned skills.
BattleResult::Record BattleScene::MakeRecord() const
{
    const PlayerUnit* hero = player();
    BattleResult::Record record{.monsterKills = monsterKilledCount(),
                                .bossKills = bossKillCount(),
                                .healthbagsUsed = useHealthbagCount(),
                                .boomsUsed = useBoomCount(),
                                .score = gameScore(),
                                .gameTime = gameTime(),
                                .heroSkillHurt = hero ? hero->skillTotalHurt() : 0};
    if (SkillHelper::valid()) {
        SkillHelper::sharedInstance().RecordOwnedSkills(record);
    }
    return record;
}

// Empties only the record. The result object stays, and a later ReportResult fills the record
// again.
void BattleScene::ForgetRecord()
{
    if (m_battleArgs && m_battleArgs->result) {
        m_battleArgs->result->record.reset();
    }
}

bool BattleScene::reportsResult() const
{
    return m_battleArgs && m_battleArgs->result && m_battleArgs->result->reports();
}

void BattleScene::BattleWin()
{
    // Only a running battle ends: a win that was posted before the battle was quit or left comes to nothing.
    if (!isRunning()) {
        return;
    }
    // Set before anything else, so that a call coming back into BattleWin, BattleLose or
    // QuitBattle from the steps below finds the battle ended and returns.
    m_status = Status::GameEnd;
    HideJoystick();
    StopMusic();
    ULogFile::sharedInstance().Log("战斗胜利");
    PostLevelGAStar(LevelType::End, 0);
    Pause();
    if (m_playerFriend) {
        m_playerFriend->StopMove();
    }
    ReportResult(E_BattleResult::Win, GetBattleRewards());
}

// Reached when no revival is possible, when the player declines one, or when the revive window
// cannot open. A loss carries no rewards, whatever the hero has collected.
void BattleScene::BattleLose()
{
    if (!isRunning()) {
        return;
    }
    m_status = Status::GameEnd;
    Pause();
    HideJoystick();
    StopMusic();
    if (m_playerFriend) {
        m_playerFriend->DoDead();
    }
    ULogFile::sharedInstance().Log("战斗失败");
    ReportResult(E_BattleResult::Lose, {});
}

void BattleScene::QuitBattle()
{
    if (!isRunning()) {
        return;
    }
    m_status = Status::GameEnd;
    Pause();
    StopMusic();
    ULogFile::sharedInstance().Log("退出战斗");
    // A test battle that is quit goes straight to the lobby. It skips ReportResult, so
    // TestBattleEnd is not raised and m_battleResult keeps its earlier value.
    if (battleType() == static_cast<int32_t>(BattleType::GMTest)) {
        NetShell::current().ChangeState(GameStateId::Lobby);
        return;
    }
    ReportResult(E_BattleResult::Waive, {});
}

// Turns the hero's item income into messages, one for each item id with a count of at least 1. An
// income of 3 of item 101 and 0 of item 102 gives a single entry, item 101 with 3. Without a hero
// the list is empty.
BattleScene::RewardList BattleScene::GetBattleRewards() const
{
    RewardList rewards;
    if (!m_playerFriend) {
        return rewards;
    }
    for (const auto& [itemId, count] : m_playerFriend->itemIncome()) {
        if (count >= 1) {
            auto item = MakeShared<Msg::Item>();
            item->m_cfgId = itemId;
            item->m_num = count;
            rewards.Add(std::move(item));
        }
    }
    return rewards;
}

void BattleScene::HideJoystick()
{
    const Ref<JoystickCenter> center = JoystickCenter::sharedInstance();
    // The search includes inactive objects, so a joystick that is already hidden is still found
    // and hiding it twice does no harm.
    if (const Ref<Canvas> canvas =
            center ? center->sceneObject()->GetComponentInChildren<Canvas>(Inactive::Include) : nullptr) {
        canvas->sceneObject()->SetActive(false);
    }
}

// The item cost of the next revival. With costs {1, 3}, index 1 gives 3, while index 2 is past the
// end and gives 0, which OnPlayerDead takes as no revival by item.
int32_t BattleScene::NextReviveItemNum() const
{
    return reviveByItmeIndex >= 0 && reviveByItmeIndex < std::ssize(reviveItemNumList)
               ? reviveItemNumList[reviveByItmeIndex]
               : 0;
}

void BattleScene::OnPlayerDead()
{
    if (m_status == Status::PlayerDead || m_status == Status::GameEnd || !m_playerFriend) {
        return;
    }
    m_status = Status::PlayerDead;
    ULogFile::sharedInstance().Log("角色死亡");
    Pause();
    const int32_t num = NextReviveItemNum();
    // Lost when no revives are left in all, or when neither way is open. With reviveCount 2, num 0
    // and reviveByAdCount 0 the battle is lost; with reviveByAdCount 1 the window opens. It is
    // decided here, before the zoom, and carried into the follow-up by value.
    const bool lost = reviveCount < 1 || (num < 1 && reviveByAdCount < 1);
    PlayerDead(*m_playerFriend, [this, lost, num] {
        if (lost) {
            BattleLose();
        } else if (m_status == Status::PlayerDead) {
            // A win posted before the fall, as after a boss's death, may have ended the battle during the zoom.
            OpenReviveWindow(num);
        }
    });
}

// Uses the same PlayerDead status as the hero's fall, so the first of the two falls decides the
// duel and the other is ignored while the zoom runs.
void BattleScene::OnPlayerEnemyDead()
{
    if (m_status == Status::PlayerDead || m_status == Status::GameEnd || !m_playerEnemy) {
        return;
    }
    m_status = Status::PlayerDead;
    Pause();
    PlayerDead(*m_playerEnemy, [this] { BattleWin(); });
}

// Plays a unit's fall for either side. The follow-up comes after kDeathZoomSeconds whether or not
// the camera can zoom, so the callers can rely on it to settle the battle.
void BattleScene::PlayerDead(CharacterUnit& unit, std::function<void()> followUp)
{
    Pause();
    const Vector2 at = unit.positon();
    PlayVfx(PLAYER_DEAD_VFX_PATH, at.x, at.y);
    ShakeCamera(0, kDeathShakeDuration, kDeathShakePower, 0, CameraShakeTag::PlayerDead);
    unit.MarkDead();
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyEntityDead(unit.entity());
    }
    // Kept for the revivals, which zoom back to it. Without a camera it is 0, which leads to the
    // branch without a zoom.
    m_beforePlayerDeadOrthographicSize = m_VirtualCamera ? m_VirtualCamera->lensSize() : 0;
    if (m_beforePlayerDeadOrthographicSize - kDeathZoomIn > 0) {
        ChangeCameraOrthographicSize(m_beforePlayerDeadOrthographicSize - kDeathZoomIn, kDeathZoomSeconds,
                                     std::move(followUp));
    } else {
        // No lens to zoom: the follow-up runs after the zoom's time all the same.
        m_cameraTween.Kill();
        // A progress tween with an empty step serves as a plain timer here.
        m_cameraTween = Tween::Progress(this, kDeathZoomSeconds, [](float) {}).OnComplete(std::move(followUp));
    }
}

void BattleScene::OpenReviveWindow(int32_t num)
{
    const Delegate<> declined{this, [this] { BattleLose(); }};
    // As the revive window reads them: video revives left, the item cost, revives in all and left, and the next
    // video and item revives' indexes.
    const std::array<int32_t, 6> counts{reviveByAdCount,  num, reviveTotalCount, reviveCount, reviveByAdIndex,
                                        reviveByItmeIndex};
    // If the window does not open, the player has no way to answer and the battle would stay
    // paused in PlayerDead, so that counts as declining.
    if (!WindowLink::Get().Open(WindowNames::ReviveWindow, counts, declined)) {
        BattleLose();
    }
}

// Uses up one revive of the total and one video revive, and moves on the video index; the item
// index stays. Expects both counts to be above zero, as they are not checked here.
void BattleScene::ReviveByAd()
{
    ClosePauseWindow();
    m_status = Status::PlayerLoaded;
    --reviveCount;
    --reviveByAdCount;
    ++reviveByAdIndex;
    if (m_playerFriend) {
        m_playerFriend->Revive();
    }
    Resume();
    ChangeCameraOrthographicSize(m_beforePlayerDeadOrthographicSize, kReviveZoomSeconds);
    ULogFile::sharedInstance().Log("角色重生(看广告)");
}

// Uses up one revive of the total and moves to the next item cost: with costs {1, 3}, the next
// fall asks for 3. The items themselves are not taken here.
void BattleScene::ReviveByItem()
{
    m_status = Status::PlayerLoaded;
    if (m_playerFriend) {
        m_playerFriend->Revive();
    }
    --reviveCount;
    ++reviveByItmeIndex;
    Resume();
    ChangeCameraOrthographicSize(m_beforePlayerDeadOrthographicSize, kReviveZoomSeconds);
    ULogFile::sharedInstance().Log("角色重生(消耗道具)");
}

void BattleScene::ChangeWeapon(int32_t index)
{
    if (!m_battleArgs) {
        return;
    }
    const std::vector<Row<DBConfig::Equip>>& weapons = m_battleArgs->weaponList;
    const int32_t count = static_cast<int32_t>(weapons.size());
    if (count < 2) {
        return;
    }
    // A negative index steps to the next weapon and wraps: with three weapons, 2 goes to 0. Other
    // indexes are capped at the last weapon, so 7 gives 2.
    weaponIndex = index < 0 ? (weaponIndex + 1) % count : std::min(index, count - 1);
    // The remainder keeps the sign in C++: from a weaponIndex of -5 with three weapons, -4 % 3 is
    // -1, which becomes 2 here.
    if (weaponIndex < 0) {
        weaponIndex += count;
    }
    const Row<DBConfig::Equip> row = weapons[weaponIndex];
    if (!row || row->Skill < 1 || !m_playerFriend) {
        return;
    }
    PlayerUnit& hero = *m_playerFriend;
    const int32_t current = hero.GetMainSkillGroupID();
    const Shared<SkillAdapter> skill = current >= 1 ? hero.GetSkillWithGroup(current) : nullptr;
    if (!skill) {
        return;
    }
    // Read from the old skill before it is replaced, so the new weapon's skill starts at the level
    // already reached.
    const int32_t level = skill->level();
    // A mixed main skill stays mixed: the new weapon brings the mix of its own skill.
    int32_t group = row->Skill;
    if (DBConfig::SkillMix::GetSkillMixRecipeByGroup(current)) {
        if (const int32_t mixed = DBConfig::SkillMix::GetMixSkillGroupBySkillGroup(row->Skill); mixed > 0) {
            group = mixed;
        }
    }
    // Everything below records the switch, so it waits until the hero has really taken the new
    // skill.
    if (!hero.ReplaceMainWeaponSkill(group, level)) {
        return;
    }
    m_battleArgs->mainWeaponId = row->id;
    if (SkillHelper::valid()) {
        SkillHelper::sharedInstance().ResetSkillPool();
    }
    if (const Shared<EquipUnit> weapon = hero.mainWeapon()) {
        weapon->SetWeaponId(row->id);
    }
    hero.ResetMainWeapon();
    SFX::PostUI(kReloadSound);
    BattleEvents::NotifySwitchWeapon(hero.entity(), group);
    // Comes last, when the weapon index, the main weapon id and the hero's skill already agree.
    SaveResumeRecord();
}

// Level-progress points.

void BattleScene::InitGAStart()
{
    // Picks the first unfinished guide of the level: with guides {5, 6} and 5 finished,
    // m_starGuideId becomes 6. If all are finished, posting stays forbidden. A level without
    // guides keeps guide id 0 and may post if it has any points in the table.
    m_starGuideId = 0;
    m_allowGAstar = false;
    const int32_t levelId = m_battleArgs ? m_battleArgs->cfgId : 0;
    if (levelId == 0) {
        return;
    }
    const List<int32_t> guides = DBConfig::LevelGAstar::GetGuideIds(levelId);
    if (guides.Count() == 0) {
        m_allowGAstar = DBConfig::LevelGAstar::GetListByLevelId(levelId).Count() > 0;
    } else {
        for (const int32_t guide : guides) {
            // While there is no NetGuide, a guide counts as unfinished, so the first one is taken.
            if (!NetGuide::valid() || !NetGuide::sharedInstance().CheckGuideFinished(guide)) {
                m_starGuideId = guide;
                m_allowGAstar = true;
                return;
            }
            ULogFile::sharedInstance().Log("引导完成：关卡Id={0}  引导id{1}", levelId, guide);
        }
    }
    ULogFile::sharedInstance().Log("初始化打点：关卡Id={0}  引导Id={1}  打点状态：{2}", levelId, m_starGuideId,
                                   m_allowGAstar ? "允许打点" : "禁止打点");
}

void BattleScene::PostLevelGAStar(LevelType type, int32_t value)
{
    const int32_t levelId = m_battleArgs ? m_battleArgs->cfgId : 0;
    if (!m_allowGAstar || levelId == 0) {
        return;
    }
    const int32_t id = DBConfig::LevelGAstar::GetStarID(levelId, type, value, m_starGuideId);
    // No point is set up for this level, type, value and guide, so there is nothing to post.
    if (id <= 0) {
        return;
    }
    ULogFile::sharedInstance().Log("关卡打点:{0} 类型{1} 引导ID:{2}", id, static_cast<int32_t>(type), m_starGuideId);
    WebGameProgressor::Post(id, {}, true, true);
}

} // namespace TansyGame
