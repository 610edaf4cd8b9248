#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/features/stages/SkillHurtData.h"
#include "kit/base/collections/List.h"

namespace TansyGame {

class CommonList;

/// The battle window's summary of the damage that the hero dealt, by skill: each row the share of the whole, rebuilt
/// once a frame at most however many hits the frame counts. A tap on a row pauses the battle and opens the whole
/// summary, and the battle goes on as that closes.
class BattleDamageSummary final : public Widget {
    ENGINE_TYPE(BattleDamageSummary, Widget);

public:
    void ShowSkillSummary();
    /// A hit was counted: the summary is rebuilt late in the frame.
    void RebuildLater();
    void OnCloseSkillSummaryWindow();

private:
    Ref<CommonList> m_skillSummary;
    Ref<SceneObject> m_skillSummaryNode;
    /// A rebuild of the summary is posted for this frame.
    bool m_skillSummaryDue = false;
    /// The summary's rows and the damage they share, as last shown; kept so that a rebuild allocates nothing.
    List<SkillHurtData> m_skillSummaryRows;
    double m_skillSummaryTotal = 0;
};

} // namespace TansyGame
