#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <string>
#include <utility>

namespace DBConfig {
class LeaderEvolution;
class Medal;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace GOUtility {
class GOU_VFXPlayer;
}

namespace TansyGame {

namespace Msg {
struct RoleLeaderSkill;
}

class CommonList;
class EquipItem;
class UIText;

/// An item that a leader is fed for lasting bonuses: how many were fed against the cap of the player's level, what
/// each gives, and the level at which the cap next rises.
class MasterEvolveItemComponent final : public Widget {
    ENGINE_TYPE(MasterEvolveItemComponent, Widget);

public:
    void SetItemData(Row<DBConfig::LeaderEvolution> cfg);

private:
    Ref<EquipItem> m_item;
    Ref<UIText> m_name;
    Ref<UIText> m_owned;
    Ref<UIText> m_limit;
    Ref<UIText> m_limitNote;
    Ref<CommonList> m_propList;
};

/// A leader's skill as an icon. A tap offers its level-up when the player owns the leader, else its preview.
class MasterSkillComponent final : public Widget {
    ENGINE_TYPE(MasterSkillComponent, Widget);

public:
    void SetData(const Shared<Msg::RoleLeaderSkill>& data, int32_t leaderId);

private:
    Ref<Button> m_btn;
    Ref<Image> m_bg;
    Ref<Image> m_icon;
    Ref<UIText> m_level;
    Ref<UIText> m_name;
    Shared<Msg::RoleLeaderSkill> m_data;
    int32_t m_leaderId = 0;
};

/// A leader's skill as a line: what it does, and whether the leader's level lets it rise.
class MasterSkillInfo final : public Widget {
    ENGINE_TYPE(MasterSkillInfo, Widget);

public:
    void SetData(const Shared<Msg::RoleLeaderSkill>& data, int32_t leaderId);

private:
    Ref<UIText> m_level;
    Ref<UIText> m_name;
    Ref<UIText> m_des;
    Ref<SceneObject> m_lockNode;
    Ref<UIText> m_lockText;
    Ref<SceneObject> m_maxNode;
    Ref<Button> m_levelUpBtn;
    Shared<Msg::RoleLeaderSkill> m_data;
    int32_t m_leaderId = 0;
};

/// A bond between leaders: its members, its property, and its activation once every member is owned.
class MasterTrammalGroupComponent final : public Widget {
    ENGINE_TYPE(MasterTrammalGroupComponent, Widget);

public:
    /// `vfxPlayer` plays the activation's effect; it may be null.
    void ShowUI(int32_t id, Ref<GOUtility::GOU_VFXPlayer> vfxPlayer);
    /// The members owned, and all the members.
    std::pair<int32_t, int32_t> GetActiveProgress() const;
    /// "<color=#ff0000>3</color>/4": the count red while it falls short.
    static std::string GetCountStr(int32_t has, int32_t need);
    void ShowVfx();
    void RemoveVfx();

protected:
    void OnTeardown() override;

private:
    Ref<UIText> m_title;
    Ref<UIText> m_prop;
    Ref<UIText> m_desc;
    Ref<UIText> m_activated;
    Ref<Button> m_activeBtn;
    Ref<CommonList> m_members;
    Ref<Transform> m_vfx_node;
    Ref<GOUtility::GOU_VFXPlayer> m_vfxPlayer;
    OrvenKit::List<int32_t> m_memberIds;
    int32_t m_id = 0;
    int32_t m_effectId = 0;
};

/// A level of the medal: its icon, name, stars and what it gives. The card before the first level shows the same
/// lines at nothing.
class MedalInfoItem final : public Widget {
    ENGINE_TYPE(MedalInfoItem, Widget);

public:
    void SetData(Row<DBConfig::Medal> cfg, bool isZeroLv);
    /// Of a [property, flat value, value in hundredths of a percent] row: "Attack+30", or else "Crit+2.5%".
    static std::string GetPropertyString(TArrayView<int32_t> row, bool isZeroLv);
    /// Of a [property, value] row: "Attack+5".
    static std::string GetPrecentPropertyString(TArrayView<int32_t> row, bool isZeroLv);

private:
    Ref<Image> m_icon;
    Ref<UIText> m_name;
    Ref<UIText> m_level;
    Ref<CommonList> m_propList;
    Ref<CommonList> m_starList;
};

} // namespace TansyGame
