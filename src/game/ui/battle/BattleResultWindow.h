#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace TansyGame {

namespace Msg {
struct Item;
}
class PlayerUnit;

/// The end of a battle: won or lost, the map, the time, the kills and the score counting up, then the awards one by
/// one. Its buttons leave for the lobby, or show the damage by skill.
class BattleResultWindow final : public UIWindow {
    ENGINE_TYPE(BattleResultWindow, UIWindow);

public:
    static constexpr float kScoreSeconds = 1.5F;
    static constexpr float kAwardInterval = 0.1F;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void TellOfGold(const PlayerUnit* hero, const List<Shared<Msg::Item>>* awards);
    void ShowAwards(int64_t score, List<Shared<Msg::Item>> awards);

    Ref<SceneObject> m_WinNode;
    Ref<SceneObject> m_LoseNode;
    Ref<UIText> m_ChapterName;
    Ref<UIText> m_BattleBestLongTime;
    Ref<UIText> m_LoseBattleTime;
    Ref<UIText> m_KillCount;
    Ref<UIText> m_WinTitle;
    Ref<UIText> m_GameScoreTitle;
    Ref<UIText> m_GameScore;
    Ref<CommonList> m_ItemList;
    Ref<SceneObject> m_AwardsTitle;
    Ref<Button> m_BtnQuit;
    Ref<Button> m_BtnQuitFullScreen;
    Ref<Button> m_SkillRank;
    Tween m_Tween;
};

} // namespace TansyGame
