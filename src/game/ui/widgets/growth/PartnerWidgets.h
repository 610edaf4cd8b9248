#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <utility>

namespace Engine {
class Button;
class Image;
class Toggle;
} // namespace Engine

namespace TansyGame {

class CommonList;
class PartnerData;
class UIText;

/// The partner roster: a head for every partner that is listed, and the selected partner's lock state and two skills.
/// Its level and star buttons ask the host to show the growth page of the selected partner on that tab.
class PartnerMainPageComponent final : public Widget {
    ENGINE_TYPE(PartnerMainPageComponent, Widget);

public:
    using Selected = Engine::Delegate<const Shared<PartnerData>&>;
    /// The partner and the tab: 1 for levels, 2 for stars.
    using ShowGrowPage = Engine::Delegate<const Shared<PartnerData>&, int32_t>;

    void Init(Selected onPartnerSelected, ShowGrowPage showGrowPage);
    void Show();
    void Hide();

    /// The selected partner, or null before the first selection.
    const Shared<PartnerData>& current() const { return m_current; }

private:
    void ShowPartners();
    void ShowSelected(const Shared<PartnerData>& data);
    void ShowSkill(int32_t index, Ref<Transform> cell);
    void OpenGrowPage(int32_t menuType);

    Ref<CommonList> m_partnerList;
    Ref<CommonList> m_skillList;
    Ref<UIText> m_lockText;
    Ref<SceneObject> m_lockNode;
    Ref<SceneObject> m_unlockGroup;
    Ref<Button> m_levelBtn;
    Ref<Button> m_starBtn;
    Selected m_onPartnerSelected;
    ShowGrowPage m_showGrowPage;
    Shared<PartnerData> m_current;
    OrvenKit::List<int32_t> m_partnerIds;
};

/// One head of the roster: a toggle with the partner's head, level, lock and stars.
class PartnerInfo final : public Widget {
    ENGINE_TYPE(PartnerInfo, Widget);

public:
    static constexpr int32_t STAR_SHOW_NUM = 5;
    /// The page's tabs, as `Show` takes them.
    static constexpr int32_t kLevelTab = 1;
    static constexpr int32_t kStarTab = 2;

    /// A partner without data shows nothing.
    void SetInfo(int32_t partnerId, Engine::Delegate<const Shared<PartnerData>&> onSelected);
    void Select();
    /// The toggle on the head's own node.
    Ref<Toggle> toggle() const;

private:
    Ref<Image> m_head;
    Ref<UIText> m_level;
    Ref<SceneObject> m_lock;
    Ref<CommonList> m_starList;
    Shared<PartnerData> m_data;
};

/// A partner's growth page: the level tab levels it up or breaks it through, the star tab raises its stars. Each
/// tab shows what the next step brings and costs.
class PartnerGrowPageComponent final : public Widget {
    ENGINE_TYPE(PartnerGrowPageComponent, Widget);

public:
    static constexpr int32_t STAR_SHOW_NUM = 5;
    /// The page's tabs, as `Show` takes them.
    static constexpr int32_t kLevelTab = 1;
    static constexpr int32_t kStarTab = 2;

    /// A property line: its value now and after the next step.
    struct PropData {
        int32_t id = 0;
        int32_t value = 0;
        int32_t newValue = 0;
    };
    /// The [property, value] rows that name a property and a value, each property once.
    static OrvenKit::List<PropData> GetProps(TArrayView2D<int32_t> rows);

    void Init();
    /// `menuType` `kLevelTab` shows the level tab, any other the star tab.
    void Show(int32_t partnerId, int32_t menuType);
    void Hide();

    /// Whether the last level-up asked for the break-through's effect.
    bool showBreakVfx() const { return m_showBreakVfx; }

private:
    /// An item and how many of it a step costs.
    struct Cost {
        int32_t item = 0;
        int32_t need = 0;
    };

    void ShowLevelTab();
    void ShowStarTab();
    void ShowLevelPage();
    void ShowStarPage();
    void LevelUp(bool isBreak);
    void StarUp();
    /// Shows the two costs of a step in their nodes and tells whether the player has both.
    bool ShowCosts(const Ref<Transform>& node1, const Ref<Transform>& node2, std::pair<Cost, Cost> costs, Cost& cost1,
                   Cost& cost2);

    Ref<Button> m_levelTab;
    Ref<Button> m_starTab;
    Ref<SceneObject> m_levelPage;
    Ref<SceneObject> m_starPage;
    // The level tab.
    Ref<SceneObject> m_normalGroup;
    Ref<SceneObject> m_maxGroup;
    Ref<UIText> m_maxLevel;
    Ref<UIText> m_curLevel;
    Ref<UIText> m_nextLevel;
    Ref<Transform> m_prop1;
    Ref<Transform> m_prop2;
    Ref<Transform> m_maxProp1;
    Ref<Transform> m_maxProp2;
    Ref<SceneObject> m_lockGroup;
    Ref<UIText> m_lockText;
    Ref<SceneObject> m_unlockGroup;
    Ref<Transform> m_cost1;
    Ref<Transform> m_cost2;
    Ref<Button> m_levelUpBtn;
    Ref<Button> m_breakBtn;
    // The star tab.
    Ref<SceneObject> m_starNormalGroup;
    Ref<SceneObject> m_starMaxGroup;
    Ref<CommonList> m_maxStarList;
    Ref<UIText> m_maxEffect;
    Ref<CommonList> m_oldStarList;
    Ref<CommonList> m_newStarList;
    Ref<UIText> m_oldEffect;
    Ref<UIText> m_newEffect;
    Ref<Transform> m_starCost1;
    Ref<Transform> m_starCost2;
    Ref<Button> m_starUpBtn;

    int32_t m_partnerId = 0;
    Cost m_levelCost1;
    Cost m_levelCost2;
    Cost m_starCost1Need;
    Cost m_starCost2Need;
    bool m_levelCostEnough = false;
    bool m_starCostEnough = false;
    bool m_showBreakVfx = false;
};

/// One battle of a partner's challenge ladder: its reward or the skill it teaches, and whether it is won, next or
/// out of reach.
class PartnerFightComponent final : public Widget {
    ENGINE_TYPE(PartnerFightComponent, Widget);

public:
    /// Set by the entry of the next battle: whether the host shows its fight button.
    static inline bool isShowFightBtn = false;

    /// `role`, the partner's model, is shown on the entry of the next battle; it may be null.
    void Show(const Shared<PartnerData>& data, int32_t lv, Ref<SceneObject> role);

private:
    Ref<SceneObject> m_finish;
    Ref<SceneObject> m_lockGroup;
    Ref<UIText> m_lockText;
    Ref<SceneObject> m_unlockGroup;
    Ref<SceneObject> m_currentGroup;
    Ref<UIText> m_level;
    Ref<Button> m_skill;
    Ref<Image> m_skillIcon;
    Ref<SceneObject> m_item;
    Ref<Transform> m_roleNode;
};

} // namespace TansyGame
