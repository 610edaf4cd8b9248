/*
 * Runs the lobby's top bar: the player's level, experience, name and pictures, and a row of
 * counters for held items. SetTopRes replaces the items of the row, and the row refills its cells
 * through SetList when held items change. A cell compares the held amount with the value
 * remembered for its item id, and a difference becomes a timed count. Energy takes its own path,
 * with a maximum and a countdown. PlayerData carries two pairs that may differ: level and energy
 * are what is shown, curLv and curEnergy what the server reported, and they stay apart while a
 * level-up waits to be shown.
 */
#include "game/ui/lobby/TopResWindow.h"

#include "game/features/lobby/NetGM.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/net/GameTime.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Global.h"
#include "game/tables/Head.h"
#include "game/tables/Item.h"
#include "game/tables/PlayerLv.h"
#include "game/tables/economy/VipEffect.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/widgets/UINodes.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/services/Timer.h"

#include <cmath>

namespace TansyGame {

namespace {

// The item id under which the experience bar is registered as a target for flying icons.
constexpr int32_t kExp = 101;
constexpr float kCountSeconds = 0.5F;
constexpr float kCountScale = 1.2F;
constexpr float kExpSeconds = 0.2F;
// A fill above this counts as full; being just below 1, it allows for float rounding.
constexpr float kFull = 0.99999988F;

std::string EnergyText(int32_t value)
{
    return StringUtils::FormatFast("{0}/{1}", value, MaxEnergy());
}

std::string TopResCountText(int32_t value)
{
    return CommonUtils::ConvertNumber(value);
}

std::string Countdown(float seconds)
{
    return CommonUtils::GetShortTimeStr(seconds);
}

} // namespace

// Adds the monthly card and VIP bonuses to the maximum of the shown level, not of curLv. A level
// without a row adds 0: a row with 60 and bonuses of 10 and 5 give 75, a missing row leaves 15.
int32_t MaxEnergy()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    const Row<DBConfig::PlayerLv> level = DBConfig::PlayerLv::Get(player.level);
    return (level ? level->MaxEnergy : 0) + player.GetMonthlyEffectByType(MonthCardAddEffect::EnergyMax) +
           VipEffect::GetVipEffect(VipEffectType::EnergyMax);
}

ENGINE_REGISTER(ResCoin)
{
    ENGINE_FIELDS(m_CoinList);
}

void ResCoin::SetCoinList(TArrayView<int32_t> ids)
{
    m_resInfoDic.Clear();
    // Running counts are stopped before their handles are dropped, because they would go on
    // writing into cells that SetList is about to fill for other items.
    for (auto& [id, count] : m_Counts) {
        count.Kill();
    }
    m_Counts.Clear();
    m_coinConfigList.Clear();
    for (const int32_t id : ids) {
        if (const Row<DBConfig::Item> item = DBConfig::Item::Get(id)) {
            m_coinConfigList.Add(item);
        }
    }
    SetList();
}

void ResCoin::SetList()
{
    // The buy windows are entered once, ahead of the first fill. A cell's click handler looks them
    // up by item id.
    if (!m_BuyWindowsMade) {
        m_BuyWindowsMade = true;
        resBuyWindow.Add(kEnergy, WindowIDsStatic::BuyEnergyWindow());
    }
    m_CoinList->SetListData(m_coinConfigList.Count(),
                            [this](int32_t index, Ref<Transform> cell) { FillCell(index, cell); });
}

// Apart from energy, the held amount is compared with the entry in m_resInfoDic. An equal value is
// written at once, a different one starts Count, and a missing entry is stored and shown without a
// count. With 20 remembered and 50 held, the number runs from 20 to 50.
void ResCoin::FillCell(int32_t index, Ref<Transform> cell)
{
    const Row<DBConfig::Item> item = m_coinConfigList[index];
    const Ref<UIText> num = UINodes::ComponentAt<UIText>(cell, "Num");
    if (item->id == kEnergy) {
        FillEnergy(cell, num);
    } else {
        cell->Find("CountDown")->sceneObject()->SetActive(false);
        const int32_t held = NetItem::sharedInstance().GetItemNumByID(item->id);
        ResCoinInfo* shown = m_resInfoDic.Find(item->id);
        // This return skips the button and icon set up below, which keep what an earlier fill gave
        // them.
        if (shown && shown->value == held) {
            num->SetText(TopResCountText(held));
            return;
        }
        if (shown) {
            Count(num, item->id, shown->value, held, TopResCountText);
        } else {
            m_resInfoDic.Add(item->id, {item->id, held});
            num->SetText(TopResCountText(held));
        }
    }
    const int32_t id = item->id;
    UIExtension::OnClickSet(cell->Find("Add")->GetComponent<Button>(), [this, item, id] {
        // The jump and the buy window are independent, so a click can lead to both, one or
        // neither. The first LackJump entry counts only when it is above 0.
        if (item->LackJump && item->LackJump[0] > 0) {
            CommonUtils::JumpToSystem(item->LackJump[0], true, false);
        }
        if (const Ref<WindowID>* window = resBuyWindow.Find(id)) {
            CommonUtils::GetWindowManager()->Open(*window);
        }
    });
    IconFlyDataManager::RegisterFlyIconToItem(id, cell->Find("Icon"));
    CommonUtils::SetSpriteByConfigPath(cell->Find("Icon")->GetComponent<Image>(), item->Icon);
}

void ResCoin::FillEnergy(Ref<Transform> cell, Ref<UIText> num)
{
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    // The server's reports update the counter that listens; one that came before this counter was made would wait
    // for the next. Only the energy of a level-up waits on purpose, for the level-up to be shown.
    if (!m_resInfoDic.Find(kEnergy) && player.level == player.curLv) {
        player.energy = player.curEnergy;
    }
    const int32_t energy = player.energy;
    if (ResCoinInfo* shown = m_resInfoDic.Find(kEnergy)) {
        if (shown->value != energy) {
            Count(num, kEnergy, shown->value, energy, EnergyText);
        } else {
            num->SetText(EnergyText(energy));
        }
    } else {
        m_resInfoDic.Add(kEnergy, {kEnergy, energy});
        num->SetText(EnergyText(energy));
    }
    const bool recovering = energy < MaxEnergy();
    const Ref<Transform> holder = cell->Find("CountDown");
    holder->sceneObject()->SetActive(recovering);
    if (recovering) {
        StartEnergyCountdown(UINodes::ComponentAt<UIText>(holder, "Text"), num);
    }
}

// Works out the seconds to the next point from the last recovery and ticks them down. With an
// interval of 300 seconds, a last recovery at 1000 and a server time of 1100, 200 seconds are
// left.
void ResCoin::StartEnergyCountdown(Ref<UIText> countdown, Ref<UIText> num)
{
    const int32_t interval = DBConfig::Global::GetIntValue("EnergyAddTime") * GameTime::MINUTE_SECONDS;
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    // The remaining time is held by a shared pointer, so it outlives this call and the ticks can
    // change it from a lambda that is not mutable.
    auto left =
        std::make_shared<float>(static_cast<float>(player.lastRecoverTime + interval - GameTime::GetServerTime(false)));
    countdown->SetText(Countdown(*left));
    // Refills of the energy cell come through here again, so the former timer has to go or two
    // would write to the same text.
    Timer::Cancel(m_EnergyTimerRef);
    const Ref<Transform> holder = countdown->transform()->parent();
    m_EnergyTimerRef = Timer::Register(1,
                                       {this,
                                        [this, left, interval, countdown, num, holder](Timer& timer) {
                                            *left -= timer.duration();
                                            countdown->SetText(Countdown(std::trunc(*left)));
                                            if (*left > 0) {
                                                return;
                                            }
                                            // At zero the tick adds no energy. It moves the local
                                            // recovery time to now, so that a later refill
                                            // computes from this point, and starts the next
                                            // interval.
                                            PlayerData& data = NetPlayer::sharedInstance().playerData();
                                            data.lastRecoverTime = GameTime::GetServerTime(false);
                                            *left = static_cast<float>(interval);
                                            // The energy now held: the server may have changed it since the fill.
                                            num->SetText(EnergyText(data.energy));
                                            if (data.energy >= MaxEnergy()) {
                                                Timer::Cancel(m_EnergyTimerRef);
                                                holder->sceneObject()->SetActive(false);
                                            }
                                        }},
                                       {}, true, true, this);
}

// Swells the number to 1.2 times its size and runs it to the new value in half a second, with
// write turning the rounded value into text. One count per item id is kept, and a new one kills
// its predecessor.
void ResCoin::Count(Ref<UIText> num, int32_t id, int32_t from, int32_t to, std::function<std::string(int32_t)> write)
{
    if (Tween* running = m_Counts.Find(id)) {
        running->Kill();
    }
    num->transform()->SetLocalScale(Vector3(kCountScale, kCountScale, 1));
    const Tween count =
        Tween::Between(this, static_cast<float>(from), static_cast<float>(to), kCountSeconds,
                       [num, write](float value) { num->SetText(write(static_cast<int32_t>(std::lround(value)))); })
            .OnComplete([this, num, id, to, write] {
                // The remembered value moves only on completion, so a count killed halfway leaves
                // the old value as the next start. The entry is looked up anew because a pointer
                // taken earlier might no longer be valid.
                if (ResCoinInfo* shown = m_resInfoDic.Find(id)) {
                    shown->value = to;
                }
                num->transform()->SetLocalScale(Vector3(1, 1, 1));
                // The final text comes from the integer, since a float holds whole numbers exactly
                // only up to 16777216.
                num->SetText(write(to));
            });
    m_Counts.Set(id, count);
}

void ResCoin::UpdateEnergy()
{
    // Without an energy counter in the list, or without a cell for it, nothing is copied and
    // player.energy keeps its value.
    int32_t index = -1;
    for (int32_t i = 0; i < m_coinConfigList.Count(); i++) {
        if (m_coinConfigList[i]->id == kEnergy) {
            index = i;
            break;
        }
    }
    const Ref<Transform> cell = index >= 0 ? m_CoinList->GetItem(index) : nullptr;
    if (!cell) {
        return;
    }
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    // This also releases energy held back for a level-up. The remembered value follows below, so
    // the next fill sees no difference to count.
    player.energy = player.curEnergy;
    UINodes::ComponentAt<UIText>(cell, "Num")->SetText(EnergyText(player.curEnergy));
    if (ResCoinInfo* shown = m_resInfoDic.Find(kEnergy)) {
        shown->value = player.curEnergy;
    }
}

void ResCoin::OnEnabled()
{
    WhileEnabled(Sig().Item.CoinChange.Subscribe(this, &ResCoin::OnRecvItemChange));
    WhileEnabled(Sig().Player.UpdateRes.Subscribe(this, &ResCoin::UpdateEnergy));
}

void ResCoin::OnDisabled()
{
    // The timer is not resumed on enabling; the next fill of the energy cell starts a new one.
    Timer::Cancel(m_EnergyTimerRef);
    m_EnergyTimerRef = {};
}

ENGINE_REGISTER(TopResWindow)
{
    ENGINE_FIELDS(m_Rescoin, m_Level, m_ExpFill, m_PlayerName, m_HeadIcon, m_HeadFrameIcon, m_GmOffOn);
}

void TopResWindow::OnAwake()
{
    // Without a GM level above 0 the button is neither bound nor shown or hidden here. With one, a
    // click toggles the GM window.
    if (NetGM::valid() && NetGM::sharedInstance().GmLevel() > 0) {
        m_GmOffOn->sceneObject()->SetActive(WindowIDsStatic::GmButton()->HasTemplate());
        UIExtension::OnClickSet(m_GmOffOn, [] {
            const Ref<WindowID> gm = WindowIDsStatic::GmButton();
            const Ref<Window> instance = gm->windowInstance();
            if (instance && instance->IsOpen()) {
                CommonUtils::GetWindowManager()->Close(gm);
            } else {
                CommonUtils::GetWindowManager()->Open(gm);
            }
        });
    }
    WhileAlive(Sig().Player.UpdatePlayerInfo.Subscribe(this, &TopResWindow::RefreshPlayerInfo));
    WhileAlive(Sig().Player.SetTopRes.Subscribe(this, &TopResWindow::SetTopRes));
    RefreshPlayerInfo();
    NetPlayer::sharedInstance().RequestPlayerEnergyBuyInfo();
}

void TopResWindow::OnAfterOpen()
{
    IconFlyDataManager::RegisterFlyIconToItem(kExp, m_ExpFill->transform());
}

void TopResWindow::OnDispose()
{
    IconFlyDataManager::ClearFlyToCache();
}

void TopResWindow::SetTopRes(TArrayView<int32_t> list)
{
    // Both caches are cleared before the list is set, because filling the cells registers their
    // icons as new targets, which a later clear would erase.
    IconFlyDataManager::ClearFlyFromCache();
    IconFlyDataManager::ClearFlyToCache();
    m_Rescoin->SetCoinList(list);
}

void TopResWindow::RefreshPlayerInfo()
{
    if (!NetPlayer::valid()) {
        return;
    }
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    m_Level->SetText(StringUtils::FormatFast("{0}", player.level));
    // While a reported level-up is not yet shown, the bar runs to full under the old level number.
    float target = 1;
    if (player.level == player.curLv) {
        // Once the levels agree again, a bar left full starts from empty, so that it grows into
        // the new level instead of running backwards.
        if (m_ExpFill->fillAmount() > kFull) {
            m_ExpFill->SetFillAmount(0);
        }
        const Row<DBConfig::PlayerLv> row = DBConfig::PlayerLv::Get(player.curLv);
        // With 30 experience of 120 needed the target is 0.25. A missing row or a need of 0 gives
        // 0 and avoids the division.
        target = row && row->NeedExp > 0 ? static_cast<float>(player.exp) / static_cast<float>(row->NeedExp) : 0;
    }
    // An older tween would write to the same fill amount; the new one continues from wherever the
    // bar stands.
    m_ExpTween.Kill();
    m_ExpTween = Tween::Between(this, m_ExpFill->fillAmount(), target, kExpSeconds,
                                [this](float amount) { m_ExpFill->SetFillAmount(amount); });
    m_PlayerName->SetText(CommonUtils::GetPlayerName(player.name(), player.code));
    // Without a portrait row at all, the template's pictures stay.
    const int32_t head = NetHead::valid() ? NetHead::sharedInstance().head() : 0;
    const int32_t frame = NetHead::valid() ? NetHead::sharedInstance().headFrame() : 0;
    if (DBConfig::Head::Get(head) || DBConfig::Head::GetDefaultHead()) {
        CommonUtils::SetHeadIcon(m_HeadIcon, head);
    }
    if (DBConfig::Head::Get(frame) || DBConfig::Head::GetDefaultHeadFrame()) {
        CommonUtils::SetHeadFrame(m_HeadFrameIcon, frame);
    }
}

} // namespace TansyGame
