/*
 * Keeps the logged-in player's record and receives the server's player messages. The Request
 * methods only send; the record changes when the answer reaches its handler, bound in
 * OnInitialize. Level and energy are held twice: level and energy are the shown values, curLv and
 * curEnergy what the server last told, and the shown ones catch up when a gain is presented. Worn
 * pieces sit in two maps, slot to piece and id to slot, which must change together. A change
 * through SetEquip goes out as ChangeEquip, on which PlayerData recalculates its totals.
 */
#include "game/features/player/NetPlayer.h"

#include "game/features/player/NetItem.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/MainSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/LocalPrefs.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kBuyWithCurrency = 1;
constexpr int32_t kBuyAfterAdvert = 0;

constexpr int32_t kTipCodeRedeemed = 1010135;
constexpr int32_t kTipRenamed = 1010169;

// Both keys name values already stored on the device, so a change of spelling would no longer find
// them.
constexpr std::string_view kPrefsCode = "_PLYAER_CODE";
constexpr std::string_view kPrefsCodeText = "_PLYAER_CODE_AS_STRING";

// True for the reasons whose new energy is shown by a step of its own, such as
// OnPlayerEnergyBuyResult after a purchase. OnPlayerEnergy then stays silent.
bool IsEnergyChangeReason(uint8_t reason)
{
    using Reason = Msg::EnergyChangeReason;
    for (const Reason known : {Reason::UpLevel, Reason::AdBuy, Reason::CostBuy}) {
        if (reason == static_cast<uint8_t>(known)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares PlayerData,
// and unique_ptr needs the complete type to delete it.
NetPlayer::NetPlayer() = default;
NetPlayer::~NetPlayer() = default;

void NetPlayer::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetPlayer::OnPlayerData, &NetPlayer::OnPlayerExp, &NetPlayer::OnPlayerEnergy,
               &NetPlayer::OnPlayerEnergyBuyInfo, &NetPlayer::OnPlayerEnergyBuyResult,
               &NetPlayer::OnUseActivationCodeResult, &NetPlayer::OnSetNameResult, &NetPlayer::OnPayAttentionTo,
               &NetPlayer::OnPayAttentionToReward, &NetPlayer::OnLoginSuccess);
    NewPlayerData();
    // Subscribed after the record exists, since TheNextDay goes through playerData(), which throws
    // on null.
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetPlayer::TheNextDay);
}

void NetPlayer::OnUninitialize()
{
    // The message handlers are unbound before the record goes, because they reach it through
    // playerData() and would throw without it.
    m_Reg.Dispose();
    // A destroyed manager keeps its memory for a call under way, so the day's change must stop reaching it.
    m_theNextDay.Reset();
    if (m_PlayerData) {
        m_PlayerData->Dispose();
        m_PlayerData.reset();
    }
    m_Net = nullptr;
}

// Swaps the record but leaves the message handlers and the day's subscription in place. References
// taken from playerData() earlier dangle afterwards.
void NetPlayer::Init()
{
    NewPlayerData();
    m_IsAttentionTo = false;
    m_renameAsked.clear();
}

void NetPlayer::NewPlayerData()
{
    // The new record is built before the assignment destroys the old one. Disposing first ends the
    // old one's subscriptions, so the two never both answer a signal.
    if (m_PlayerData) {
        m_PlayerData->Dispose();
    }
    m_PlayerData = std::make_unique<PlayerData>();
}

const DBConfig::PlayerReadings& NetPlayer::readings()
{
    if (!valid()) {
        return DBConfig::PlayerReadings::Nobody();
    }
    return sharedInstance().playerData();
}

PlayerData& NetPlayer::playerData() const
{
    if (!m_PlayerData) [[unlikely]] {
        Engine::ThrowNullReference(typeid(PlayerData*));
    }
    return *m_PlayerData;
}

const NetPlayer::EquipBySlot& NetPlayer::GetEquipDic() const
{
    return playerData().m_EquipDic;
}

Engine::Shared<Msg::EquipWepaon> NetPlayer::GetEquipBySlot(int32_t slot) const
{
    return GetEquipDic().GetValueOrDefault(slot);
}

const Dictionary<int64_t, int32_t>& NetPlayer::GetEquipSlotsByIdDic() const
{
    return playerData().m_EquipEquipSlotsByIdDic;
}

// Goes from the weapon slot to the piece's id, and from there to the bag for its configuration id.
// It gives 0 both for an empty slot and for a worn piece that the bag does not hold.
int32_t NetPlayer::GetWeaponId() const
{
    const Engine::Shared<Msg::EquipWepaon> weapon = GetEquipBySlot(kWeaponSlot);
    if (!weapon) {
        return 0;
    }
    const Engine::Shared<Msg::Equip> piece = NetItem::sharedInstance().GetEquip(weapon->m_id);
    return piece ? piece->m_cfgId : 0;
}

// Both maps are brought up to date before any signal is raised, because PlayerData recalculates
// from m_EquipDic during ChangeEquip. Taking off from an empty slot changes nothing and raises
// nothing.
void NetPlayer::SetEquip(int32_t pos, const Engine::Shared<Msg::EquipWepaon>& equip)
{
    PlayerData& data = playerData();
    const Engine::Shared<Msg::EquipWepaon> worn = data.m_EquipDic.GetValueOrDefault(pos);
    if (!equip) {
        if (!worn) {
            return;
        }
        data.m_EquipDic.Remove(pos);
        data.m_EquipEquipSlotsByIdDic.Remove(worn->m_id);
        Sig().Player.ChangeEquip.Raise();
        return;
    }
    data.m_EquipDic.Set(pos, equip);
    // The old id is removed before the new one is set. If the same piece is put on again in its
    // slot, both ids are equal, and the other order would delete the entry just written.
    if (worn) {
        data.m_EquipEquipSlotsByIdDic.Remove(worn->m_id);
    }
    data.m_EquipEquipSlotsByIdDic.Set(equip->m_id, pos);
    // Raised only when a piece is put on; taking one off raises ChangeEquip alone.
    Sig().Player.ChangeEquipSuccess.Raise(pos);
    Sig().Player.ChangeEquip.Raise();
}

void NetPlayer::RequestBuyEnergy(int32_t type)
{
    Send<Msg::U2G_PlayerEnergyBuy>({.type = type});
}

void NetPlayer::RequestPlayerEnergyBuyInfo()
{
    Send<Msg::U2G_PlayerEnergyBuyInfo>({});
}

void NetPlayer::RequestClearData()
{
    Send<Msg::U2G_PlayerRemove>({});
}

void NetPlayer::RequestUseActivationCode(std::string_view code)
{
    Send<Msg::U2G_UseActivationCode>({.code = std::string(code)});
}

void NetPlayer::ReqSetName(std::string_view name)
{
    if (name.empty()) {
        return;
    }
    Send<Msg::U2G_SetName>({.name = std::string(name)});
    // Only the latest name is remembered. After asking for A and then B, the answer for A still
    // renames the player but shows no tip, and B goes on waiting.
    m_renameAsked = name;
}

void NetPlayer::RequestPayAttentionToReward()
{
    Send<Msg::U2G_PayAttentionToReward>({});
}

// Resets only the day's two purchase counters, locally and without asking the server.
void NetPlayer::TheNextDay()
{
    playerData().buyEnergyCount = 0;
    playerData().advEnergyCount = 0;
}

// Replaces what is worn outright, so a repeated message leaves no old pieces behind. Without
// m_data the level, energy, code and names keep their values, while the rename time, the stored
// code and the equipment are still written. It raises no signal.
void NetPlayer::OnPlayerData(const Msg::G2U_PlayerData& msg)
{
    PlayerData& data = playerData();
    data.m_EquipDic.Clear();
    data.m_EquipEquipSlotsByIdDic.Clear();
    if (msg.m_data) {
        const Msg::PlayerBaseInfo& info = *msg.m_data;
        data.level = info.m_level;
        data.curLv = info.m_level;
        data.exp = info.m_exp;
        data.energy = info.m_power;
        data.curEnergy = info.m_power;
        data.lastRecoverTime = info.m_lastRecoverTime;
        data.createRoleTime = info.m_createTime;
        data.code = info.m_code;
        data.m_Name = info.m_name;
        data.reName = info.m_name;
    }
    lastRenameTime = msg.m_changeNameTime;
    LocalPrefs::SetInt(kPrefsCode, data.code);
    // A code of 0 means none has been given, so the text form is stored empty instead of as "0".
    LocalPrefs::SetString(kPrefsCodeText, data.code == 0 ? std::string() : std::to_string(data.code));
    for (const Engine::Shared<Msg::EquipWepaon>& equip : msg.m_equipList) {
        data.m_EquipDic.Set(equip->m_pos, equip);
        data.m_EquipEquipSlotsByIdDic.Set(equip->m_id, equip->m_pos);
    }
}

void NetPlayer::OnPlayerExp(const Msg::G2U_PlayerExp& msg)
{
    PlayerData& data = playerData();
    // With level 5 on show and 6 in the message, curLv becomes 6 and level stays 5.
    data.curLv = msg.m_level;
    data.exp = msg.m_exp;
    // The level as shown, the energy and the signals wait for the level-up to be presented.
    CommonUtils::DataCollect(DataCollectType::UpLevel, msg.m_level, data.level);
}

// Updates curEnergy only, never the shown energy. For the reasons that IsEnergyChangeReason lists,
// UpdateRes is held back too, so the gain does not appear ahead of its presentation.
void NetPlayer::OnPlayerEnergy(const Msg::G2U_PlayerEnergy& msg)
{
    playerData().curEnergy = msg.m_power;
    playerData().lastRecoverTime = msg.m_lastRecoverTime;
    if (!IsEnergyChangeReason(msg.m_reason)) {
        Sig().Player.UpdateRes.Raise();
    }
}

void NetPlayer::OnPlayerEnergyBuyInfo(const Msg::G2U_PlayerEnergyBuyInfo& msg)
{
    playerData().advEnergyCount = msg.m_freeCount;
    playerData().buyEnergyCount = msg.m_buyCount;
}

// Zero is success. The two named refusals show their tip, and any other result ends without a
// word. None of the refusals touches the counters or the shown energy.
void NetPlayer::OnPlayerEnergyBuyResult(const Msg::G2U_PlayerEnergyBuyResult& msg)
{
    switch (msg.m_result) {
    case 0:
        break;
    case Msg::EnergyBuyRefusal::kTooLittleCurrency:
    case Msg::EnergyBuyRefusal::kNoMoreToday:
        CommonUtils::ShowTips(Msg::EnergyBuyRefusal::TipOf(msg.m_result), true);
        return;
    default:
        return;
    }
    PlayerData& data = playerData();
    if (msg.m_type == kBuyWithCurrency) {
        ++data.buyEnergyCount;
    } else if (msg.m_type == kBuyAfterAdvert) {
        ++data.advEnergyCount;
    }
    // Shows whatever OnPlayerEnergy last stored, so the bought energy appears here only if its
    // message came before this one.
    data.energy = data.curEnergy;
    Sig().Player.BuyEnergy.Raise();
    CommonUtils::OpenIconFlyWindow();
    // Comes after the counters and the energy are updated, so that the check sees the new state.
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::PowerPatrol);
}

void NetPlayer::OnUseActivationCodeResult(const Msg::G2U_UseActivationCodeResult& msg)
{
    auto& log = ULogFile::sharedInstance();
    if (msg.m_result == 0) {
        log.Log(kCodeRedeemedLine);
        CommonUtils::ShowTips(kTipCodeRedeemed);
        WindowLink::Get().Close(WindowNames::CodeWindow);
        return;
    }
    // Null means that the result is not among the known refusals; only then is an error logged,
    // and the player gets no tip.
    const ResultTip* refusal = Msg::ActivationCodeRefusal::Find(msg.m_result);
    if (!refusal) {
        log.LogError(kCodeUnknownResultLine, int32_t{msg.m_result});
        return;
    }
    // A code that the server refuses for a reason it names is the player's slip, not the game's fault: its words go
    // to the log as a plain line, without the call stack of an error.
    log.Log(refusal->logged);
    CommonUtils::ShowTips(refusal->tip);
}

// Only success changes the record. A refusal leaves m_renameAsked as it was, so a later success
// for that same name still counts as its answer.
void NetPlayer::OnSetNameResult(const Msg::G2U_SetNameResult& msg)
{
    switch (msg.m_result) {
    case 0: {
        // As a session resumes, the server tells a rename's answer again in case the link lost it. One that had
        // arrived answers nothing that waits: the player has had its tip.
        const bool answersTheAsked = !m_renameAsked.empty() && m_renameAsked == msg.m_name;
        // The comparison is kept in a local because the remembered name is emptied here, before
        // the tip further down depends on it.
        if (answersTheAsked) {
            m_renameAsked.clear();
        }
        playerData().m_Name = msg.m_name;
        playerData().reName = msg.m_name;
        lastRenameTime = GameTime::GetServerTime(false);
        Sig().Player.UpdatePlayerInfo.Raise();
        if (answersTheAsked) {
            CommonUtils::ShowTips(kTipRenamed, false);
        }
        break;
    }
    case Msg::RenameRefusal::kBadLength: {
        // The entry must hold at least two numbers, which fill the tip's text in order.
        const TArrayView<int32_t> bounds = DBConfig::Global::GetIntArrayValue("NameLength");
        CommonUtils::ShowTips(
            DBConfig::Language::GetStringFormat(Msg::RenameRefusal::TipOf(msg.m_result), bounds[0], bounds[1]));
        break;
    }
    case Msg::RenameRefusal::kNameTaken:
    case Msg::RenameRefusal::kTooSoonOrTooPoor:
    case Msg::RenameRefusal::kBadCharacter:
        CommonUtils::ShowTips(Msg::RenameRefusal::TipOf(msg.m_result), false);
        break;
    default:
        break;
    }
}

void NetPlayer::OnPayAttentionTo(const Msg::G2U_PayAttentionTo&)
{
    // The flag stays up until OnPayAttentionToReward reports success. Any other result there
    // leaves the reward on offer.
    m_IsAttentionTo = true;
    // The settings show the reward, and its badge lights.
    Sig().Player.AttentionTo.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FollowUs);
}

void NetPlayer::OnPayAttentionToReward(const Msg::G2U_PayAttentionToReward& msg)
{
    if (msg.m_result == 0) {
        m_IsAttentionTo = false;
        Sig().Player.AttentionTo.Raise();
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FollowUs);
    }
}

void NetPlayer::OnLoginSuccess(const Msg::G2U_LoginSuccess& msg)
{
    // The id belongs to the current record, so an Init after this message would drop it.
    playerData().uid = msg.m_userId;
}

} // namespace TansyGame
