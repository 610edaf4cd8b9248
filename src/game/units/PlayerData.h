#pragma once

#include "engine/core/Shared.h"
#include "kit/base/collections/DelegateTarget.h"
#include "kit/base/collections/Dictionary.h"

#include <cstdint>
#include <string>

namespace TansyGame {

namespace Msg {
struct EquipWepaon;
} // namespace Msg

/// The logged-in player outside battle: the account's values, which `NetPlayer` keeps, and the equipment worn. One a
/// login: a window reads `NetPlayer::playerData()` anew each time rather than keep it.
class PlayerData : public OrvenKit::EventTarget {
public:
    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;
    virtual ~PlayerData() = default;

    /// Unsubscribes what the record subscribed. It is not used afterwards.
    virtual void Dispose();

    /// The name; while there is none, one is made once from the player's code.
    const std::string& name();
    void SetName(std::string name) { m_Name = std::move(name); }

    std::string m_Name;
    std::string reName;
    int32_t code = 0;
    int64_t uid = 0;
    /// As shown: follows `curEnergy` after a purchase and once a level-up has been presented.
    int32_t energy = 0;
    /// As the server last said.
    int32_t curEnergy = 0;
    int32_t buyEnergyCount = 0;
    int32_t advEnergyCount = 0;
    int32_t lastRecoverTime = 0;
    int32_t createRoleTime = 0;
    /// As shown: follows `curLv` once a level-up has been presented.
    int32_t level = 0;
    int32_t curLv = 0;
    int32_t exp = 0;
    /// Slot to the piece worn there, and the inverse.
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::EquipWepaon>> m_EquipDic;
    OrvenKit::Dictionary<int64_t, int32_t> m_EquipEquipSlotsByIdDic;
};

} // namespace TansyGame
