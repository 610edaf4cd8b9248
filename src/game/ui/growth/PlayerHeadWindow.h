#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"

#include <string>
#include <vector>

namespace DBConfig {
class Head;
} // namespace DBConfig

namespace Engine {
class ScrollView;
}

namespace TansyGame {

class CommonList;
class UIText;

/// The player's profile: the name, the portrait and its frame, the region's flag, and the portraits and frames to
/// choose from, each with its quality, where it comes from and what it grants. An owned one that is not worn can be
/// put on. It also lists every bonus the portraits give, and leads to the rename and region windows.
class PlayerHeadWindow final : public UIWindow {
    ENGINE_TYPE(PlayerHeadWindow, UIWindow);

public:
    using Heads = OrvenKit::Dictionary<int32_t, Row<DBConfig::Head>>;

    /// The lines of what one row grants: a property, then a passive skill.
    static std::vector<std::string> BonusLines(const DBConfig::Head& cfg);
    /// The lines of every bonus of the player's portraits that counts.
    static std::vector<std::string> AllBonusLines();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void GetHeadData();
    void SetListData(const Heads& dic, Row<DBConfig::Head> selectCfg);
    void SelectHead(Row<DBConfig::Head> cfg, Ref<SceneObject> selectHeadObj);
    void SetCurHead();
    void SetSelectedHeadProperty(const DBConfig::Head& cfg);
    void SetAllProperty();
    void UpdatePlayerInfo();
    void ShowFlage(int32_t id);
    void ShowShownList();

    Ref<UIText> m_PlayerName;
    Ref<Button> m_BtnRename;
    Ref<Image> m_PlayerHeadIcon;
    Ref<Image> m_HeadFrame;
    Ref<CommonList> m_HeadList;
    Ref<Image> m_QualityIcon;
    Ref<UIText> m_QualityName;
    Ref<UIText> m_TxtDesc;
    Ref<Button> m_BtnUse;
    Ref<Toggle> m_ToggleHead;
    Ref<Toggle> m_ToggleHeadFrame;
    Ref<CommonList> m_PropertyList;
    Ref<Engine::ScrollView> m_ScrollRect;
    Ref<Button> m_BtnPropertyAll;
    Ref<SceneObject> m_PropertyAll;
    Ref<Button> m_BtnCloseProperty;
    Ref<CommonList> m_AllPropertyList;
    Ref<Button> m_BtnPropertyDesc;
    Ref<SceneObject> m_PropertyDesc;
    Ref<Button> m_BtnCloseDesc;
    Ref<Image> m_region_icon;
    Ref<Button> m_region_btn;

    Heads m_HeadCfgs;
    Heads m_HeadFrameCfgs;
    Row<DBConfig::Head> m_SelectHeadCfg;
    Row<DBConfig::Head> m_SelectHeadFrameCfg;
    Ref<SceneObject> m_SelectHeadObj;
};

} // namespace TansyGame
