#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class ChallengeMaps;
}

namespace Engine {
class RecyclingScrollView;
}

namespace TansyGame {

/// A chapter's challenge stages, in the table's order.
using ChallengeChapter = Engine::Shared<OrvenKit::List<Row<DBConfig::ChallengeMaps>>>;

/// The pages of the lobby's game modes, as buttons. All it shows is its layout's.
class ChallengeRootWindow final : public UIWindow {
    ENGINE_TYPE(ChallengeRootWindow, UIWindow);
};

/// One challenge stage of a chapter: its picture and difficulty, its rewards, and whether it is locked, open, cleared
/// or rewarded. Its button claims a cleared stage's rewards or opens the stage's details.
class StageChallengeInfo final : public Widget {
    ENGINE_TYPE(StageChallengeInfo, Widget);

public:
    /// Open: the campaign has reached it, and it is the chapter's first or the one before it is cleared.
    static bool IsUnlocked(const OrvenKit::List<Row<DBConfig::ChallengeMaps>>& chapter,
                           const DBConfig::ChallengeMaps& stage);

    /// What a locked stage waits for: the stage before it in its chapter, else the campaign's stage that opens it.
    static std::string LockReason(const OrvenKit::List<Row<DBConfig::ChallengeMaps>>& chapter,
                                  const DBConfig::ChallengeMaps& stage);

    void SetData(ChallengeChapter chapter, int32_t index);

protected:
    void OnCreate() override;

private:
    void OnClick();

    Ref<Image> m_StageIcon;
    Ref<Image> m_DiffIcon;
    Ref<SceneObject> m_Mask;
    Ref<UIText> m_UnlockTips;
    Ref<SceneObject> m_CanReceive;
    Ref<SceneObject> m_Received;
    Ref<Button> m_BtnChapter;
    Ref<CommonList> m_AwardList;

    ChallengeChapter m_MapList;
    Row<DBConfig::ChallengeMaps> m_CurMap;
};

/// A chapter: its title and its stages.
class StageChallengeChapterInfo final : public Widget {
    ENGINE_TYPE(StageChallengeChapterInfo, Widget);

public:
    void SetData(ChallengeChapter chapter);

private:
    Ref<UIText> m_ChapterTitle;
    Ref<CommonList> m_StageList;
};

/// The chapters of challenge stages that the campaign has reached, brought to the stage to play or to claim next, or
/// to the one just played.
class StageChallengeWindow final : public UIWindow {
    ENGINE_TYPE(StageChallengeWindow, UIWindow);

protected:
    void OnEnabled() override;
    void OnBeforeOpen() override;

private:
    void Refresh();
    void Group(int32_t finishedStage);
    void FillList();

    Ref<LoopList> m_LoopList;
    Ref<RecyclingScrollView> m_LoopScroll;

    OrvenKit::Dictionary<int32_t, ChallengeChapter> m_ChallengeMapsDic;
    OrvenKit::List<int32_t> m_AllStageGroupIds;
    /// The highest cleared main stage at the last grouping; none before the first, which always groups, as a new
    /// player's 0 would otherwise pass for one.
    std::optional<int32_t> oldFinishedStageId;
};

/// A challenge stage's name, rewards and rules, and the button that starts its battle. Opened with the stage's row.
class StageChallengeDetailWindow final : public UIWindow {
    ENGINE_TYPE(StageChallengeDetailWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnDispose() override;

private:
    void Challenge();

    Ref<UIText> m_Title;
    Ref<CommonList> m_AwardsList;
    Ref<CommonList> m_EffectList;
    Ref<Button> m_BtnChallenge;

    Row<DBConfig::ChallengeMaps> m_SelectedMap;
};

} // namespace TansyGame
