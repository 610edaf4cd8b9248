#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace TansyGame {

/// The six places of the arena's defence, in the order of the server's line-up.
enum class AranaDefenderSetType : int32_t {
    master = 0,
    partner_1 = 1,
    partner_2 = 2,
    partner_3 = 3,
    pet = 4,
    surport = 5
};

/// One place of the defence: the leader or a partner standing as a model, or the pet's or the support's picture, or
/// the mark that the place is empty. A tap on it leads to the choice of its occupant.
class ArenaDefendSettingComponent final : public Widget {
    ENGINE_TYPE(ArenaDefendSettingComponent, Widget);

public:
    /// Needs the line-up cached by the arena's manager.
    void ShowUI(int32_t type);

protected:
    void OnTeardown() override;

private:
    void Release();
    /// Loads a role's model under the place, inactive; false without a place or a model.
    bool LoadRoleModel(std::string_view path);
    void LoadWeapon(int32_t roleId, std::string_view hand);

    Ref<Button> m_click;
    Ref<Image> m_icon;
    Ref<SceneObject> m_add;
    Ref<SceneObject> m_node;
    Ref<SceneObject> m_model;
    Ref<SceneObject> m_weaponModel;
};

/// The arena's defence: the six places that other players fight when they challenge this one. A change is made in
/// the choice of a place and comes back from the server. Opened from the arena's hub.
class ArenaDefendSettingWindow final : public UIWindow {
    ENGINE_TYPE(ArenaDefendSettingWindow, UIWindow);

protected:
    void OnAfterOpen() override;
    void OnDispose() override;

private:
    void Redraw();

    Ref<Button> m_back_Btn;
    Ref<ArenaDefendSettingComponent> m_master;
    Ref<ArenaDefendSettingComponent> m_partner_1;
    Ref<ArenaDefendSettingComponent> m_partner_2;
    Ref<ArenaDefendSettingComponent> m_partner_3;
    Ref<ArenaDefendSettingComponent> m_pet;
    Ref<ArenaDefendSettingComponent> m_surport;
};

/// The choice of one place of the defence: the candidates of its kind, the current occupant marked, and what the
/// highlighted one is or why it is locked. Confirming sends the whole line-up with that place changed. Argument 0 is
/// the place's `AranaDefenderSetType`.
class ArenaSelectDefenderWindow final : public UIWindow {
    ENGINE_TYPE(ArenaSelectDefenderWindow, UIWindow);

public:
    struct DefenderData {
        int32_t id = 0;
        AranaDefenderSetType defenderType = AranaDefenderSetType::master;
        /// Set once its details show it usable.
        bool isUnlock = false;
    };

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void Build();
    void CollectCandidates();
    void ShowRow(int32_t index, Ref<Transform> row);
    void ShowDetails(const Shared<DefenderData>& data);
    void ShowUnlocked(std::string_view icon, int32_t name, int32_t desc);
    void ShowLocked(std::string_view reason);
    /// The partner of one of the two other partner places.
    bool StandsElsewhere(int32_t partnerId) const;
    void Save();
    void Clear();

    Ref<Button> m_back_Btn;
    Ref<Button> m_confirm_Btn;
    Ref<CommonList> m_list;
    Ref<UIText> m_title;
    Ref<SceneObject> m_detailsUnlock;
    Ref<Image> m_selectIcon;
    Ref<UIText> m_selectName;
    Ref<UIText> m_selectDesc;
    Ref<SceneObject> m_detailslock;
    Ref<UIText> m_detailslockInfo;

    AranaDefenderSetType m_defenderType = AranaDefenderSetType::master;
    OrvenKit::List<Shared<DefenderData>> m_defenderList;
    Shared<DefenderData> m_selectData;
    Ref<Toggle> m_defultToggle;
};

/// A page of the defence's choices that holds only the way back to the defence: the leader's, a partner's or the
/// support's. The choice itself is made in `ArenaSelectDefenderWindow`.
class ArenaSelectBackWindow : public UIWindow {
    ENGINE_TYPE(ArenaSelectBackWindow, UIWindow);
};

class ArenaSelectMasterWindow final : public ArenaSelectBackWindow {
    ENGINE_TYPE(ArenaSelectMasterWindow, ArenaSelectBackWindow);
};

class ArenaSelectPartnerWindow final : public ArenaSelectBackWindow {
    ENGINE_TYPE(ArenaSelectPartnerWindow, ArenaSelectBackWindow);
};

class ArenaSelectSurportWindow final : public ArenaSelectBackWindow {
    ENGINE_TYPE(ArenaSelectSurportWindow, ArenaSelectBackWindow);
};

} // namespace TansyGame
