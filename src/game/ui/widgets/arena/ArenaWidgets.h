#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"

#include <string>
#include <string_view>

namespace DBConfig {
class ArenaRank;
class Role;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame::Msg {
struct ArenaChallengeHistory;
struct ArenaRivalInfo;
struct ArenaTopInfo;
} // namespace TansyGame::Msg

namespace TansyGame {

class CommonList;
class EquipItem;
class UIText;

/// A rival of the rival list: rank, name, power, medal and defence line-up. The challenge button asks the owner to
/// show the fight page of this rival.
class ArenaFightPlayerComponent final : public Widget {
    ENGINE_TYPE(ArenaFightPlayerComponent, Widget);

public:
    using Challenge = Engine::Delegate<const Shared<Msg::ArenaRivalInfo>&>;

    void ShowUI(Challenge showFightPage, Shared<Msg::ArenaRivalInfo> data);

private:
    Ref<Button> m_challenge_Btn;
    Ref<UIText> m_name;
    Ref<UIText> m_rank_num;
    Ref<UIText> m_fight_num;
    Ref<Image> m_headBox;
    Ref<Image> m_head;
    Ref<Image> m_medal_icon;
    Ref<CommonList> m_medal_stars;
    Ref<Image> m_master_icon;
    Ref<Image> m_partner1_icon;
    Ref<Image> m_partner2_icon;
    Ref<Image> m_partner3_icon;
    Ref<Image> m_pet_icon;
    Ref<Image> m_surport_icon;
    Ref<Image> m_flag;
    Challenge m_showFightPage;
    Shared<Msg::ArenaRivalInfo> m_data;
};

/// A place of the podium or of the ranking. The first three may stand as their hero holding the weapon.
class ArenaRankComponent final : public Widget {
    ENGINE_TYPE(ArenaRankComponent, Widget);

public:
    /// An empty place.
    void ShowUI();
    void ShowUI(const Msg::ArenaTopInfo& data, std::string_view bgName, bool showRoleModel);
    Ref<SceneObject> TryGetRoleModel(std::string_view path);
    void LoadWeapon(Ref<Transform> roleObj, Row<DBConfig::Role> roleCfg, int32_t weaponId);

protected:
    void OnTeardown() override;

private:
    void UnloadModels();

    Ref<UIText> m_name;
    Ref<UIText> m_rank_num;
    Ref<UIText> m_fight_num;
    Ref<Image> m_headBox;
    Ref<Image> m_head;
    Ref<Image> m_medal_icon;
    Ref<CommonList> m_medal_stars;
    Ref<SceneObject> m_bodyNode;
    Ref<SceneObject> m_rank_top_node;
    Ref<SceneObject> m_rank_empty_node;
    Ref<Image> m_rank_bg;
    Ref<Image> m_bg;
    Ref<Image> m_flag;
    Ref<SceneObject> m_roleModel;
    Ref<SceneObject> m_weaponModel;
};

/// A row of the season's rewards: the places it covers and what they win.
class ArenaRankRewardComponent final : public Widget {
    ENGINE_TYPE(ArenaRankRewardComponent, Widget);

public:
    struct ItemData {
        int32_t id = 0;
        int32_t num = 0;
    };

    void ShowUI(Row<DBConfig::ArenaRank> cfg);

private:
    Ref<UIText> m_rank_num;
    Ref<CommonList> m_items;
    Ref<Image> m_rank_bg;
    OrvenKit::List<ItemData> m_itemList;
};

/// A challenge of the history: when, against whom, and the rank before and after.
class ArenaRecordsConponent final : public Widget {
    ENGINE_TYPE(ArenaRecordsConponent, Widget);

public:
    void ShowUI(const Msg::ArenaChallengeHistory& data);

private:
    Ref<SceneObject> m_down;
    Ref<SceneObject> m_up;
    Ref<UIText> m_rank_num_before;
    Ref<UIText> m_rank_num_after;
    Ref<UIText> m_type;
    Ref<UIText> m_time;
    Ref<UIText> m_name;
    Ref<Image> m_head;
    Ref<Image> m_head_box;
    Ref<Image> m_flag;
};

} // namespace TansyGame
