#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Competition_SigGroup : SigGroup {
    /// The id is -1 when none of that group was held.
    Event<int32_t /*cid*/> CompetitionRemove{this};
    Event<> CompetitionSignUp{this};
    Event<const Msg::G2U_CompetitionRankInfo&> CompetitionRank{this};
    Event<> CompetitionGetReward{this};
    /// Comes before the change is merged.
    Event<const Msg::CompetitionInfo&> CompetitionChange{this};
};

} // namespace TansyGame
