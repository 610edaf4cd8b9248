#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Competition_SigGroup : SigGroup {
    /// The id is -1 when none of that group was held.
    Signal<int32_t /*cid*/> CompetitionRemove{this};
    Signal<> CompetitionSignUp{this};
    Signal<const Msg::G2U_CompetitionRankInfo&> CompetitionRank{this};
    Signal<> CompetitionGetReward{this};
    /// Comes before the change is merged.
    Signal<const Msg::CompetitionInfo&> CompetitionChange{this};
};

} // namespace TansyGame
