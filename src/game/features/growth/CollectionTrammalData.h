#pragma once

#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"

#include <utility>

namespace DBConfig {
class CollectionTrammels;
} // namespace DBConfig

namespace TansyGame {

/// One bond between collections: its group, the level it stands at and its members. Its row is group × 100 + level.
class CollectionTrammalData {
public:
    /// Inactive, at the row's level.
    explicit CollectionTrammalData(const DBConfig::CollectionTrammels& row);

    int32_t group() const { return m_group; }
    int32_t lv() const { return m_lv; }
    bool isActive() const { return m_active; }
    const OrvenKit::List<int32_t>& collections() const { return m_collections; }
    int32_t id() const { return m_group * 100 + m_lv; }
    int32_t nextId() const { return id() + 1; }

    void Active() { m_active = true; }
    /// Activates it, at the level of the row when there is one.
    void LevelUp(int32_t cfgId);
    /// Every member owned, and not active yet.
    bool CheckActive() const;
    /// Active, and every member owned with the stars of the next level.
    bool CheckLevelUp() const;
    /// (owned members, members).
    std::pair<int32_t, int32_t> GetActiveProgress() const;
    /// (owned members with the stars of the next level, members).
    std::pair<int32_t, int32_t> GetLevelUpProgress() const;

private:
    int32_t m_group = 0;
    int32_t m_lv = 0;
    bool m_active = false;
    OrvenKit::List<int32_t> m_collections;
};

} // namespace TansyGame
