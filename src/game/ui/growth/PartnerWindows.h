#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"

#include <map>
#include <string>
#include <vector>

namespace TansyGame {

class CommonList;
class PartnerData;
class PartnerGrowPageComponent;
class PartnerMainPageComponent;
class PartnerTrammalData;
class UIText;

/// The lobby's screen of partners: the roster page, where one is chosen, and the growth page, where it levels up,
/// breaks through and gains stars. Around them the chosen partner's name, level, picture and model, a short effect
/// when a level or a star arrives, and the ways to the partner's challenge and to the bonds.
class PartnerWindow final : public UIWindow {
    ENGINE_TYPE(PartnerWindow, UIWindow);

public:
    /// `menuType` 1 shows the level tab, any other the star tab.
    void ShowGrowPage(int32_t partnerId, int32_t menuType);
    void ShowMainPage();

    /// The shown model, or null.
    Ref<SceneObject> curShow() const { return m_curShow; }
    int32_t loadedModels() const { return static_cast<int32_t>(m_roleCache.size()); }

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void OnPartnerSelected(const Shared<PartnerData>& data);
    void OnPartnerLevelUp(int32_t id);
    void OnPartnerStarUp(int32_t id);
    Ref<SceneObject> TryGetRoleModel(std::string_view path);
    void ReleaseAllAsset();
    void ShowVfx(std::string_view path, Ref<Transform> parent);
    void RemoveVfx();

    Ref<Image> m_role_body;
    Ref<UIText> m_role_name_text;
    Ref<UIText> m_role_lv_text;
    Ref<PartnerMainPageComponent> m_main_page;
    Ref<PartnerGrowPageComponent> m_grow_page;
    Ref<Button> m_back_to_main_page_Btn;
    Ref<Transform> m_role_show_root;
    Ref<Button> m_fight_Btn;
    Ref<Button> m_trammal_Btn;
    Ref<Transform> m_level_vfx_node;
    Ref<Transform> m_star_vfx_node;

    int32_t m_curPartnerId = 0;
    int32_t m_effectId = 0;
    std::map<std::string, Ref<SceneObject>, std::less<>> m_roleCache;
    Ref<SceneObject> m_curShow;
};

/// One pair of a partner's skills: the skill it has and the one it can become. Opened with [partner id, skill set];
/// set 1 is the second pair, any other the first.
class PartnerSkillReviewWindow final : public UIWindow {
    ENGINE_TYPE(PartnerSkillReviewWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;

private:
    Ref<UIText> m_title;
    Ref<Button> m_close_btn;
    Ref<SceneObject> m_normal_node;
    Ref<SceneObject> m_super_node;
    Ref<Image> m_normal_skill_icon;
    Ref<Image> m_normal_skill_up_icon;
    Ref<UIText> m_normal_skill_name;
    Ref<UIText> m_normal_skill_desc;
    Ref<Image> m_super_skill_icon;
    Ref<Image> m_super_skill_up_icon;
    Ref<UIText> m_super_skill_name;
    Ref<UIText> m_super_skill_desc;
    Ref<SceneObject> m_super_lock_node;
    Ref<UIText> m_super_lock_info;
};

/// What a partner's break-through brought: the text of the level below the one it has reached. Opened with the
/// partner's id.
class PartnerBreakSuccessWindow final : public UIWindow {
    ENGINE_TYPE(PartnerBreakSuccessWindow, UIWindow);

protected:
    void OnAfterOpen() override;

private:
    Ref<UIText> m_tips_1_text;
};

/// Every bond between partners with the player's progress in it, those that can level up first, then those that
/// can be activated, then the highest. Its rows carry their own buttons.
class PartnerTrammalWindow final : public UIWindow {
    ENGINE_TYPE(PartnerTrammalWindow, UIWindow);

public:
    const std::vector<Shared<PartnerTrammalData>>& trammals() const { return m_trammals; }

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void ShowUI();

    Ref<CommonList> m_list;
    std::vector<Shared<PartnerTrammalData>> m_trammals;
};

} // namespace TansyGame
