#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/values/ID.h"

#include <vector>

namespace DBConfig {
class Collection;
}

namespace TansyGame {

class CollectionItem;
class CollectionTrammalData;

/// Every collection, owned or not, in one of three orders, with the way to each one's page, to the bonds and to the
/// draw. Opened from its button in the lobby. When conditions have grown since the player last looked, the notices
/// of what they brought come first.
class CollectionWindow final : public UIWindow {
    ENGINE_TYPE(CollectionWindow, UIWindow);

public:
    enum class SortType : int32_t { Default = 0, Lv = 1, Quality = 2 };

    struct CollectionData {
        int32_t id = 0;
        /// 0 while not owned.
        int32_t lv = 0;
        int32_t quality = 0;
        int32_t type = 0;
        bool active = false;
        /// 2 when it can be activated, 1 when it can gain a star or a level, else 0.
        int32_t red() const;
    };

    /// Sorted as the list shows them; stable, and total thanks to the id.
    static std::vector<CollectionData> Sorted(std::vector<CollectionData> entries, SortType sort);

    SortType sortType() const { return m_CurSortType; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void GetCollections();
    void RefreshList();
    void OnCollectionChange();
    void NextSort();

    Ref<LoopList> m_LoopList;
    Ref<Button> m_BtnSort;
    Ref<UIText> m_TxtSort;
    Ref<Button> m_BtnGacha;
    Ref<Button> m_BtnTrammal;

    std::vector<CollectionData> m_CollectionList;
    SortType m_CurSortType = SortType::Default;
};

/// One collection: activation, one level or up to five at once, and the next star with its substitute. In notice
/// mode (a queue of further collections as the second argument) it shows only the star effects that grew, and the
/// notices follow one another as each closes.
class CollectionDetailWindow final : public UIWindow {
    ENGINE_TYPE(CollectionDetailWindow, UIWindow);

public:
    enum class WindowType : int32_t { Active = 0, UpLevel = 1, UpStar = 2, ShowProperty = 3 };
    using Notices = Engine::Shared<OrvenKit::Queue<int32_t>>;

    /// Levels that one tap of the quick button may climb.
    static constexpr int32_t kQuickLevels = 5;

    WindowType windowType() const { return m_CurType; }
    /// The level that the quick button asks for: as far as the held materials reach from `lv`, at most `cap` and
    /// `kQuickLevels` on. `lv` itself when not even its own step is held; 0 when a step has no price row.
    static int32_t QuickLevelTarget(int32_t cid, int32_t lv, int32_t cap);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void BindButtons();
    void RefreshInfo();
    void SetUpStarCost(int32_t star);
    void SetUpLevelCost(int32_t lv, int32_t cap);
    void ShowEffects(int32_t shownStar, int32_t nextStar, bool isNextStar);
    void ShowBaseProperty(int32_t star, int32_t lv, bool isNext);
    void SetType(WindowType type);

    void OnActive();
    void OnUpLevel();
    void OnQuickUpLevel();
    void OnUpStar();
    void OnUpLevelChanged();
    void OnUpStarChanged();

    Ref<CollectionItem> m_CollectionInfo;
    Ref<UIText> m_TxtCollectionName;
    Ref<UIText> m_TxtDesc;
    Ref<Image> m_Quality;
    Ref<UIText> m_QualityName;
    Ref<Image> m_ImgBasePropertyIcon;
    Ref<UIText> m_TxtBaseProperty;
    Ref<SceneObject> m_NextStarPropertyNode;
    Ref<UIText> m_NextStarProperty;
    Engine::Color m_NextStarColor = Engine::Color::White();
    Ref<SceneObject> m_ObjMax;
    Ref<CommonList> m_ListProperty;
    Ref<CommonList> m_CostList;
    Ref<SceneObject> m_CommonCostObj;
    Ref<Image> m_CommonCostIcon;
    Ref<UIText> m_CommonCostNum;
    Ref<UIText> m_MaxLvDesc;
    Ref<SceneObject> m_ToggleGroup;
    Ref<Toggle> m_TogUpLv;
    Ref<Toggle> m_TogUpStar;
    Ref<Button> m_BtnActive;
    Ref<Button> m_BtnUpLv;
    Ref<Button> m_BtnQueckUpLv;
    Ref<Button> m_BtnUpStar;
    Ref<SceneObject> m_ShowPropertyNode;
    Ref<Button> m_BtnShowPropertySkip;
    Ref<Button> m_BtnShowPropertyNext;
    Ref<Button> m_BtnShowPropertyClose;

    Row<DBConfig::Collection> m_CollectionCfg;
    Notices m_ChangedQueue;
    WindowType m_CurType = WindowType::Active;
    OrvenKit::ID64 m_nextNotice = 0;
};

/// The bonds between collections: what each needs, and the buttons that activate and raise them. Opened from the
/// collection window.
class CollectionTrammalWindow final : public UIWindow {
    ENGINE_TYPE(CollectionTrammalWindow, UIWindow);

public:
    /// Those that can rise first, then those that can be activated, then the highest level.
    static void Order(OrvenKit::List<Engine::Shared<CollectionTrammalData>>& bonds);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;

private:
    void ShowUI();

    Ref<CommonList> m_list;
    OrvenKit::List<Engine::Shared<CollectionTrammalData>> m_trammals;
};

} // namespace TansyGame
