#pragma once

#include "engine/core/Event.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <memory>
#include <string>
#include <string_view>

namespace DBConfig {
class PlayerReadings;
}

namespace TansyGame {

class Networker;
class PlayerData;

namespace Msg {
struct EquipWepaon;
struct G2U_LoginSuccess;
struct G2U_PayAttentionTo;
struct G2U_PayAttentionToReward;
struct G2U_PlayerData;
struct G2U_PlayerEnergy;
struct G2U_PlayerEnergyBuyInfo;
struct G2U_PlayerEnergyBuyResult;
struct G2U_PlayerExp;
struct G2U_SetNameResult;
struct G2U_UseActivationCodeResult;
} // namespace Msg

/// The slots of what the hero wears, 1 to 8, and the one of them that holds the weapon.
constexpr int32_t kEquipSlots = 8;
constexpr int32_t kWeaponSlot = 1;

/// The player's record: name and code, level and experience, energy and today's purchases of it, and what is worn. It
/// also renames the player, redeems gift codes and buys energy.
class NetPlayer final : public OrvenKit::Singleton<NetPlayer> {
public:
    /// What a code's answer logs: redeemed, or, as an error, a result that no refusal names.
    static constexpr std::string_view kCodeRedeemedLine = "兑换成功!";
    static constexpr std::string_view kCodeUnknownResultLine = "兑换失败，原因未知: {0}!";

    using EquipBySlot = OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::EquipWepaon>>;

    NetPlayer();
    ~NetPlayer() override;

    /// A new, empty record for a new login.
    void Init();

    PlayerData& playerData() const;
    /// The player as the tables read it: the kept player's data, or a player of level 0 without cards before the
    /// player is kept and after.
    static const DBConfig::PlayerReadings& readings();
    bool isAttentionTo() const { return m_IsAttentionTo; }

    const EquipBySlot& GetEquipDic() const;
    /// Null for an empty slot.
    Engine::Shared<Msg::EquipWepaon> GetEquipBySlot(int32_t slot) const;
    const OrvenKit::Dictionary<int64_t, int32_t>& GetEquipSlotsByIdDic() const;
    /// The configuration id of the weapon worn, or 0.
    int32_t GetWeaponId() const;
    /// Puts a piece on, or with null takes off what the slot holds.
    void SetEquip(int32_t pos, const Engine::Shared<Msg::EquipWepaon>& equip);

    /// 1 pays with currency, 0 follows a watched advert.
    void RequestBuyEnergy(int32_t type);
    void RequestPlayerEnergyBuyInfo();
    /// The server deletes the player's data.
    void RequestClearData();
    void RequestUseActivationCode(std::string_view code);
    /// Sends nothing for an empty name.
    void ReqSetName(std::string_view name);
    void RequestPayAttentionToReward();

    /// Server time, in seconds.
    int32_t lastRenameTime = 0;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();

    void OnPlayerData(const Msg::G2U_PlayerData& msg);
    void OnPlayerExp(const Msg::G2U_PlayerExp& msg);
    void OnPlayerEnergy(const Msg::G2U_PlayerEnergy& msg);
    void OnPlayerEnergyBuyInfo(const Msg::G2U_PlayerEnergyBuyInfo& msg);
    void OnPlayerEnergyBuyResult(const Msg::G2U_PlayerEnergyBuyResult& msg);
    void OnUseActivationCodeResult(const Msg::G2U_UseActivationCodeResult& msg);
    void OnSetNameResult(const Msg::G2U_SetNameResult& msg);
    void OnPayAttentionTo(const Msg::G2U_PayAttentionTo& msg);
    void OnPayAttentionToReward(const Msg::G2U_PayAttentionToReward& msg);
    void OnLoginSuccess(const Msg::G2U_LoginSuccess& msg);

    void NewPlayerData();

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    std::unique_ptr<PlayerData> m_PlayerData;
    bool m_IsAttentionTo = false;
    /// The name last asked for, until an answer renames the player to it; empty when none waits.
    std::string m_renameAsked;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
