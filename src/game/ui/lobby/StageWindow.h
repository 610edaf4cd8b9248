#pragma once

#include "engine/core/math/Color.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class MainMaps;
}

namespace Engine {
class RecyclingScrollView;
}

namespace TansyGame {

/// The campaign's stages in a carousel that snaps to the stage in the middle, with its name and description and, when
/// it is open to the player, the button that picks it.
class StageWindow final : public UIWindow {
    ENGINE_TYPE(StageWindow, UIWindow);

public:
    /// Below this horizontal speed a coasting list snaps.
    static constexpr float kSnapSpeed = 400;

    static bool IsUnlocked(const DBConfig::MainMaps& stage);
    /// What a locked stage waits for: the stage before it, as its row names it, then the player's level.
    static std::string LockedReason(const DBConfig::MainMaps& stage);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnFrame() override;

private:
    void FillCell(int32_t index, Ref<Transform> cell);
    void ShowStage(Ref<Transform> cell, const DBConfig::MainMaps& stage);

    void ShowDetails(int32_t index);
    void OnEndDrag();
    void Snap();
    /// A tapped stage comes to the middle, as if the list had been let go there; a tapped stage in the middle that is
    /// open to the player is picked.
    void CentreCell(int32_t cell);
    void SettleOn(int32_t index);
    void SelectStage();
    float CellX(Ref<Transform> cell) const;

    Ref<UIText> m_StageNameText;
    Ref<UIText> m_StageDescText;
    Ref<Button> m_BtnSelectStage;
    Ref<UIText> m_LockedText;
    Ref<RecyclingScrollView> m_ScrollRect;
    Ref<SceneObject> m_ScrollAnima;
    Ref<SceneObject> m_StopScrollAnima;

    float m_ScreenCenterX = 0;
    Color m_GrayColor{100 / 255.0F, 100 / 255.0F, 100 / 255.0F, 1};
    OrvenKit::List<Row<DBConfig::MainMaps>> m_AllMainMaps;
    /// The index that each cell in sight shows, counting the empty cell before the first stage.
    OrvenKit::Dictionary<Ref<Transform>, int32_t> m_CellIndex;
    int32_t m_SelectedIndex = 0;
    bool m_Scrolling = false;
    bool isAutoSelect = false;
};

} // namespace TansyGame
