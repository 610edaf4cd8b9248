#pragma once

#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <array>
#include <vector>

namespace TansyGame {

class BtnCost;
class CommonList;
class PartnerData;
class UIText;

namespace Msg {
struct BossRushInfo;
struct G2U_BossRushInfo;
} // namespace Msg

/// The partners that go into a boss-rush battle: up to three picked from those that have not fought the boss rush
/// yet, what is left of the day's free attempts or what the next bought attempt costs, and the start, free while free
/// attempts are left and otherwise once the purchase is confirmed. Opened by the boss-rush window with the boss's
/// record.
class SelectPartnerWindow final : public UIWindow {
    ENGINE_TYPE(SelectPartnerWindow, UIWindow);

public:
    static constexpr int32_t c_MaxSelectRoleCount = 3;

    const std::array<int32_t, c_MaxSelectRoleCount>& selectedRoles() const { return m_SelectedRoles; }
    const std::vector<Engine::Shared<PartnerData>>& roleList() const { return m_RoleList; }

    bool IsSelected(int32_t roleId) const;
    /// Takes the partner out of its slot, or puts it into the first empty one; with none empty nothing changes.
    void SelectedRole(int32_t roleId);
    /// Whether the start may go ahead without asking about empty slots.
    bool CheckSelectedRoleMaxNum() const;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void Init();
    void GetPartnerList();
    void SetPartnerList();
    void SetSelectedRoles();
    void SetPartnerInfo(Ref<Transform> cell, const Engine::Shared<PartnerData>& partner);
    void ClickStart();
    void OnClickStartBattle(int32_t freeCount, int32_t maxBuyCount, int32_t buyCount,
                            Engine::Shared<Msg::BossRushInfo> bossInfo);
    void StartBattle(const Engine::Shared<Msg::BossRushInfo>& bossInfo);

    Ref<CommonList> m_Partners;
    Ref<CommonList> m_SelectedPartner;
    Ref<Button> m_BtnStartBattle;
    Ref<BtnCost> m_Cost;
    Ref<UIText> m_TxtCount;

    std::array<int32_t, c_MaxSelectRoleCount> m_SelectedRoles{};
    std::vector<Engine::Shared<PartnerData>> m_RoleList;
    bool IsHaveCanUseRole = false;

    Engine::Shared<Msg::BossRushInfo> m_boss;
    Engine::Shared<Msg::G2U_BossRushInfo> m_info;
    int32_t m_freeCount = 0;
    int32_t m_maxBuyCount = 0;
};

} // namespace TansyGame
