#pragma once

#include "engine/core/Shared.h"
#include "kit/base/collections/List.h"

#include <utility>

namespace TansyGame {

class PartnerData;

/// One group of partner bonds: whether it is active and at which level. Its row is group × 100 + level.
class PartnerTrammalData {
public:
    explicit PartnerTrammalData(int32_t group) : m_group(group) {}

    int32_t group() const { return m_group; }
    int32_t level() const { return m_level; }
    bool active() const { return m_active; }
    int32_t id() const { return m_group * 100 + m_level; }
    int32_t nextId() const { return id() + 1; }

    void Active() { m_active = true; }
    void LevelUp(int32_t lv) { m_level = lv; }
    /// Leaves out a hidden partner and an id without a partner.
    void AddRole(int32_t partnerId);
    /// The partners of the current level's row, looked up once.
    const OrvenKit::List<Engine::Shared<PartnerData>>& GetRoles();
    /// (unlocked partners, partners).
    std::pair<int32_t, int32_t> GetActiveProgress();
    /// (partners with the stars of the next level, partners).
    std::pair<int32_t, int32_t> GetLevelUpProgress();
    bool CheckActive();
    /// Locked partners are not counted.
    bool CheckLevelUp();

private:
    int32_t m_group = 0;
    int32_t m_level = 0;
    bool m_active = false;
    OrvenKit::List<Engine::Shared<PartnerData>> m_roles;
};

} // namespace TansyGame
