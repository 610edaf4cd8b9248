#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"

#include <functional>
#include <string>

namespace DBConfig {
class Collection;
}

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame::Msg {
struct CollectionInfo;
}

namespace TansyGame {

class CollectionTrammalData;
class CommonList;
class MasterData;
class PartnerData;
class PartnerTrammalData;
class UIText;

/// Stars come in tiers of a few, each tier drawn in a row of its own sprite. The first star of the tier that holds
/// star `star` (from 1).
int32_t FirstStarOfTier(int32_t star, int32_t starsATier);

/// One collection in the collection list and on its detail page: frame, icon, name, kind, level and stars. With the
/// next star previewed, the stars and the level's cap show what that star brings.
class CollectionItem final : public Widget {
    ENGINE_TYPE(CollectionItem, Widget);

public:
    void SetData(Row<DBConfig::Collection> cfg, bool isNextStar);
    void SetUnlockState(const Shared<Msg::CollectionInfo>& info);

protected:
    void OnCreate() override;

private:
    void ShowStar(int32_t index, Ref<Transform> cell) const;

    Ref<Image> m_QualityIcon;
    Ref<SceneObject> m_ObjLock;
    Ref<SceneObject> m_ObjLevel;
    Ref<UIText> m_TxtName;
    Ref<UIText> m_TxtLevel;
    Ref<Image> m_TypeIcon;
    Ref<Image> m_Icon;
    Ref<CommonList> m_StarList;
    Ref<Button> m_BtnDetail;
    Engine::Color m_NextStarMaxLv = Engine::Color::White();
    Row<DBConfig::Collection> m_cfg;
    bool m_isNextStar = false;
    bool m_isActive = false;
    int32_t m_nextStar = 0;
    int32_t m_startStar = 0;
};

/// A member of a collection set: its icon and frame, a lock while not owned, and the stars of its tier.
class TrammalCollectionComponent final : public Widget {
    ENGINE_TYPE(TrammalCollectionComponent, Widget);

public:
    static constexpr int32_t STAR_SHOW_NUM = 5;

    void ShowUI(int32_t id);

private:
    Ref<Image> m_icon;
    Ref<Image> m_bg;
    Ref<CommonList> m_starList;
    Ref<SceneObject> m_lock_node;
    int32_t m_curStar = 0;
    int32_t m_startStar = 0;
    int32_t m_starsATier = 1;
    Shared<Msg::CollectionInfo> m_data;
};

/// A partner of a partner set.
class TrammalRoleComponent final : public Widget {
    ENGINE_TYPE(TrammalRoleComponent, Widget);

public:
    static constexpr int32_t STAR_SHOW_NUM = 5;

    void ShowUI(Shared<PartnerData> data);

private:
    Ref<Image> m_icon;
    Ref<Image> m_bg;
    Ref<CommonList> m_starList;
    Ref<SceneObject> m_lock_node;
    int32_t m_curStar = 0;
    int32_t m_startStar = 0;
    Shared<PartnerData> m_data;
};

/// A leader of a leader set.
class TrammalMasterComponent final : public Widget {
    ENGINE_TYPE(TrammalMasterComponent, Widget);

public:
    void ShowUI(const MasterData& data);

private:
    Ref<Image> m_icon;
    Ref<Image> m_bg;
    Ref<SceneObject> m_lock_node;
};

/// "<color=#ff0000>3</color>/4": the count red while it falls short.
std::string GetCountStr(int32_t has, int32_t need);

/// What a set of collections and a set of partners show alike: the title and property, and the buttons that activate
/// the set and raise it, with the effect that plays as they are pressed.
class TrammalGroupBase : public Widget {
    ENGINE_TYPE(TrammalGroupBase, Widget);

public:
    static std::string GetCountStr(int32_t has, int32_t need) { return TansyGame::GetCountStr(has, need); }
    void ShowVfx();
    void RemoveVfx();

protected:
    void OnTeardown() override;
    /// The buttons send `request(true)` to raise the set and `request(false)` to activate it, and play the effect
    /// when the request went out.
    void BindButtons(std::function<bool(bool next)> request);

    Ref<SceneObject> m_title_bg;
    Ref<UIText> m_title;
    Ref<UIText> m_prop;
    Ref<UIText> m_desc;
    Ref<SceneObject> m_help_btn;
    Ref<Button> m_active_btn;
    Ref<Button> m_level_up_btn;
    Ref<Transform> m_vfx_node;
    int32_t m_group = 0;
    int32_t m_activeCount = 0;
    int32_t m_levelUpCount = 0;
    int32_t m_totalCount = 0;
    int32_t m_effectId = 0;
};

/// A set of collections: its title and property, its members, and the buttons that activate it and raise it.
class CollectionTrammalGroupComponent final : public TrammalGroupBase {
    ENGINE_TYPE(CollectionTrammalGroupComponent, TrammalGroupBase);

public:
    void ShowUI(Shared<CollectionTrammalData> data);

private:
    Ref<CommonList> m_collections;
    OrvenKit::List<int32_t> m_collectionIds;
};

/// A set of partners, the twin of the collection set.
class TrammalGroupComponent final : public TrammalGroupBase {
    ENGINE_TYPE(TrammalGroupComponent, TrammalGroupBase);

public:
    void ShowUI(Shared<PartnerTrammalData> data);

private:
    Ref<CommonList> m_roles;
    OrvenKit::List<Shared<PartnerData>> m_roleIds;
};

} // namespace TansyGame
