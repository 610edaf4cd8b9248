/*
 * Chooses which offers to pop up at a given moment and opens their windows one after another. Init
 * must come first, as it loads the moments and the checks. ADPush then finds the row for the
 * moment and StartPush filters its candidates into the queue, but neither opens anything: that
 * takes a call to Push, which handles one candidate at a time. GuideSystem reads isPushing and
 * holds its steps back while it is set.
 */
#include "game/guides/ADPushManager.h"

#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/net/GameTime.h"
#include "game/net/WindowLink.h"
#include "game/tables/ADpush.h"
#include "game/tables/ADpushList.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "kit/base/logging/LogFile.h"

#include <string>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr std::string_view c_PushKey = "_PUSH_KEY";
constexpr int32_t kOnlyTheFirst = 2;

// The key belongs to the candidate, for example _PUSH_KEY12 for id 12. An offer listed under two
// moments therefore shares one saved time, though each moment applies its own PushCd to it.
std::string PushKey(int32_t id)
{
    return std::string(c_PushKey) + std::to_string(id);
}

} // namespace

void ADPushManager::Init()
{
    // Allows the login moment once more; ADPush uses this up on the first login push after each
    // Init.
    m_pushLogin = true;
    isPushing = false;
    IsOn = false;
    m_shownWindow.clear();
    m_AllAdPush.Clear();
    m_PushChecker.Clear();
    m_PushQueue.clear();
    for (const int32_t key : DBConfig::ADpush::GetKeys()) {
        m_AllAdPush.Add(key, DBConfig::ADpush::Get(key));
    }
    m_PushChecker.Add(static_cast<int32_t>(ADPushCheckType::Menu),
                      [](int32_t menuId) { return UnlockManager::sharedInstance().MenuIsUnlock(menuId); });
    m_PushChecker.Add(static_cast<int32_t>(ADPushCheckType::MonthCard), ADPushChecks::CheckMonthCard);
    m_PushChecker.Add(static_cast<int32_t>(ADPushCheckType::Shop), ADPushChecks::CheckShop);
}

void ADPushManager::ADPush(ADPushType type)
{
    if (type == ADPushType::Login) {
        if (!m_pushLogin) {
            return;
        }
        m_pushLogin = false;
    }
    // Offers still waiting from an earlier moment are dropped, even when no row matches the new
    // one.
    m_PushQueue.clear();
    for (const auto& [id, row] : m_AllAdPush) {
        if (row->Parm == static_cast<int32_t>(type)) {
            StartPush(*row);
            return;
        }
    }
}

void ADPushManager::StartPush(const DBConfig::ADpush& row)
{
    for (const int32_t id : row.PushId) {
        const Row<DBConfig::ADpushList> candidate = DBConfig::ADpushList::Get(id);
        if (!candidate) {
            continue;
        }
        if (candidate->JumpMeun.size() >= 2 && !UnlockManager::sharedInstance().MenuIsUnlock(candidate->JumpMeun[0])) {
            continue;
        }
        if (IsPushCD(row, id)) {
            continue;
        }
        // A check runs only for types from 1 up that have one registered. A candidate of another
        // type is queued without a check, although RechargeChecker itself would return false for
        // an unregistered type.
        if (candidate->CheckType >= 1 && m_PushChecker.ContainsKey(candidate->CheckType) &&
            !RechargeChecker(static_cast<ADPushCheckType>(candidate->CheckType), candidate->CheckValue)) {
            continue;
        }
        m_PushQueue.push_back(candidate);
        // Stops at the first candidate that was accepted, not the first listed, so rejected ones
        // do not use up the single place.
        if (row.Type == kOnlyTheFirst) {
            return;
        }
    }
}

bool ADPushManager::IsPushCD(const DBConfig::ADpush& row, int32_t id) const
{
    if (row.PushCd <= 0) {
        return false;
    }
    const int32_t last = GameSetting::Get(PushKey(id));
    if (last <= 0) {
        return false;
    }
    // PushCd is in hours and the times are in seconds. With PushCd 2, an offer last shown 7199
    // seconds ago is held back, and at 7200 it is free again.
    return GameTime::GetServerTime(false) - last < row.PushCd * GameTime::HOUR_SECONDS;
}

bool ADPushManager::RechargeChecker(ADPushCheckType type, int32_t value) const
{
    const Check* check = m_PushChecker.Find(static_cast<int32_t>(type));
    return check && (*check)(value);
}

void ADPushManager::Push()
{
    // Tested before anything that can hold a push back, so that isPushing is released even while
    // pushes are switched off.
    if (m_PushQueue.empty()) {
        isPushing = false;
        return;
    }
    // Any top-layer window that closes asks for the next, and one that closes over a pushed window would otherwise open
    // the next over it.
    if (UnlockManager::sharedInstance().IsUnlocking ||
        (GuideSystem::valid() && GuideSystem::sharedInstance().isGuiding) || !IsOn || IsShowingOne()) {
        return;
    }
    isPushing = true;
    const Row<DBConfig::ADpushList> candidate = m_PushQueue.front();
    m_PushQueue.pop_front();
    int32_t target = 0;
    SValue argument;
    // MeunID takes precedence and passes the offer's own id along. Otherwise JumpMeun holds the
    // target and its argument: {30, 4} opens 30 with 4.
    if (candidate->MeunID >= 1) {
        target = candidate->MeunID;
        argument = SValue::Ctor(candidate->id);
    } else if (candidate->JumpMeun.size() >= 2) {
        target = candidate->JumpMeun[0];
        argument = SValue::Ctor(candidate->JumpMeun[1]);
    } else {
        // Used up: nothing opens, and the next Push goes on.
        return;
    }
    CommonUtils::JumpToSystem(target, true, true, argument);
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(target);
    m_shownWindow = menu ? std::string(menu->WindowName) : std::string();
    // The cool-down starts when the window is opened, under the key that IsPushCD reads.
    GameSetting::Save(PushKey(candidate->id), GameTime::GetServerTime(false));
    ULogFile::sharedInstance().Log("adpush id:{0}", candidate->id);
}

void ADPushManager::Push(int32_t id)
{
    if (const Row<DBConfig::ADpushList> candidate = DBConfig::ADpushList::Get(id)) {
        // Joins the back of the queue without the unlock, cool-down and check tests of StartPush.
        // Push takes the front, so an offer queued earlier is shown first.
        m_PushQueue.push_back(candidate);
        Push();
    }
}

void ADPushManager::CompletePush()
{
    m_PushQueue.clear();
    isPushing = false;
    // Forgetting the window means it no longer holds back the next Push, even if it is still open.
    m_shownWindow.clear();
}

bool ADPushManager::IsShowingOne() const
{
    if (m_shownWindow.empty()) {
        return false;
    }
    const std::optional<WindowLink::WindowState> window = WindowLink::Get().WindowOfClass(m_shownWindow);
    return window && window->isOpen;
}

} // namespace TansyGame
