#pragma once

#include "game/tables/runtime/Indexes.h"

#include <algorithm>

namespace DBConfig {

/// One rung of a fund group: the steps of its free and its paid track, either of which may be null.
template <class Step>
struct FundRung {
    int32_t Cond = 0;
    Row<Step> Free;
    Row<Step> Pay;
};

void ReportBadFundStep(std::string_view dataset, int32_t id);

/// Joins a table of fund tracks with the table of their steps. Groups come in the order of their lowest track.
template <class Track, class Step>
class Funds {
public:
    using Rungs = List<FundRung<Step>>;
    using Tracks = Dictionary<int32_t, Row<Track>>;

    static const List<int32_t>& GetFundGroups() { return Indexed<DistinctValues<Track, &Track::GroupId>>(); }
    /// By group, the tracks by their ascending ids.
    static const Dictionary<int32_t, Tracks>& GetFundByGroups() { return Indexed<GroupTracks>(); }
    /// By group. A step whose condition is not that of its rung is left out.
    static const Dictionary<int32_t, Rungs>& GetFundList() { return Indexed<PairSteps>(); }

private:
    static Dictionary<int32_t, Tracks> GroupTracks()
    {
        Dictionary<int32_t, Tracks> groups;
        for (const Row<Track> track : Track::All()) {
            groups.GetOrAdd(track->GroupId).Add(track->id, track);
        }
        return groups;
    }

    static Dictionary<int32_t, Rungs> PairSteps()
    {
        Dictionary<int32_t, Rungs> groups;
        for (const Row<Track> track : Track::All()) {
            Rungs& rungs = groups.GetOrAdd(track->GroupId);
            for (const Row<Step> step : RowsWith<Step, &Step::FundId>(track->id)) {
                Place(step, track->Type != 0, rungs);
            }
        }
        return groups;
    }

    static void Place(Row<Step> step, bool isPaid, Rungs& rungs)
    {
        if (step->Index < 1) {
            ReportBadFundStep(Step::DbName(), step->id);
            return;
        }
        // A step beyond the last rung makes the next one, whatever the gap.
        if (rungs.Count() < step->Index) {
            rungs.Add({.Cond = step->CondId});
        }
        FundRung<Step>& rung = rungs[std::min(step->Index, rungs.Count()) - 1];
        if (rung.Cond == step->CondId) {
            (isPaid ? rung.Pay : rung.Free) = step;
        }
    }
};

} // namespace DBConfig
