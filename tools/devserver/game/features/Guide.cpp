/*
 * Keeps the step that the player has reached in each guide group, storing what the client reports
 * and sending the whole map back at login.
 */
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/GuideWire.h"

namespace DevServer {

namespace {

struct GuideProgress {
    /// The last step reached in each group.
    std::map<int8_t, int8_t> steps;
    SAVED(GuideProgress, steps);
};

void GuideSendProgress(Player& player)
{
    Wire::G2U_GuideInfoList snapshot;
    for (const auto& [group, step] : player.State<GuideProgress>().steps) {
        snapshot.list.push_back({.group = group, .process = step});
    }
    player.Send(snapshot);
}

void ReachStep(Player& player, const Wire::U2G_GuideInfo& request)
{
    // A group's first report adds its entry and later ones overwrite it, so the map holds one step
    // per group.
    player.State<GuideProgress>().steps[request.info.group] = request.info.process;
    player.Send(Wire::AnswerTo(request));
}

} // namespace

DEVSERVER_FEATURE(Guide)
{
    feature.OnLogin(LoginStage::Release, GuideSendProgress);
    feature.On(ReachStep);
}

} // namespace DevServer
