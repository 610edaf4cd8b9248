#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/ui/framework/UIWindow.h"

namespace Engine {
class Button;
class Image;
class Slider;
} // namespace Engine

namespace TansyGame {

class CommonList;
class MedalInfoItem;
class UIText;

/// The medal on another window's page: its badge, level, stars and the share of the next level's tasks claimed. A
/// tap opens the upgrade.
class MedalRoot final : public Widget {
    ENGINE_TYPE(MedalRoot, Widget);

protected:
    void OnCreate() override;
    void OnEnabled() override;

private:
    void Refresh();

    Ref<Button> m_BtnOpenMedal;
    Ref<Image> m_MedalIcon;
    Ref<UIText> m_MedalLevel;
    Ref<CommonList> m_StarList;
    Ref<Slider> m_TaskSlder;
};

/// The medal's level and the next side by side, the next level's three tasks with their rewards, its cost, and the
/// upgrade once every task is claimed.
class MedalUpGradeWindow final : public UIWindow {
    ENGINE_TYPE(MedalUpGradeWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void Show();
    void UpGrade(int32_t nextLevel);

    Ref<MedalInfoItem> m_MedalFrom;
    Ref<MedalInfoItem> m_MedalTo;
    Ref<CommonList> m_LvIconList;
    Ref<CommonList> m_TaskList;
    Ref<CommonList> m_CostList;
    Ref<Button> m_BtnUpGrade;
    int32_t lastLv = 0;
};

} // namespace TansyGame
