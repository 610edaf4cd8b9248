/*
 * Resumes the battle and resets its status when there is one, then queues the callback in either
 * case. Callers must not expect it to have run on return: it comes later, in a late update on real
 * time.
 */
#include "game/ui/battle/BattleHandOver.h"

#include "game/battle/session/BattleScene.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame::BattleHandOver {

namespace {

constexpr float kHandOverWait = 0.1F;
constexpr float kHandOverSpread = 0.2F;

} // namespace

void ResumeThen(void (*next)())
{
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Resume();
        // The interface is the battle's again.
        scene->curStatus = {};
    }
    OrvenKit::DeferredActionQueue::PostSmoothAction([next] { next(); }, kHandOverWait, kHandOverSpread,
                                                    OrvenKit::UpdateType::LateUpdate, OrvenKit::TimeType::RealTime);
}

} // namespace TansyGame::BattleHandOver
