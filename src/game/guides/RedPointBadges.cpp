/*
 * Forwards badge bindings to the red-dot system while that singleton exists. Otherwise a binding
 * is dropped, not queued, so a window that binds too early has to bind again later.
 */
#include "game/guides/RedPointBadges.h"

#include "engine/scene/Transform.h"
#include "game/guides/RedPointSystem.h"

#include <utility>

namespace TansyGame::RedPointBadges {

void Bind(const Ref<Transform>& node, CondType cond, OrvenKit::SValue para)
{
    if (RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().BindRedPointPara(node, cond, std::move(para));
    }
}

void BindIfBadged(const Ref<Transform>& node, CondType cond, OrvenKit::SValue para)
{
    // The node is tested first because Find is called on it.
    if (node && RedPointSystem::valid() && node->Find(kBadgeNode)) {
        RedPointSystem::sharedInstance().BindRedPointPara(node, cond, std::move(para));
    }
}

void BindIfBadged(const Ref<Component>& control, CondType cond, OrvenKit::SValue para)
{
    BindIfBadged(control ? control->transform() : Ref<Transform>(), cond, std::move(para));
}

} // namespace TansyGame::RedPointBadges
