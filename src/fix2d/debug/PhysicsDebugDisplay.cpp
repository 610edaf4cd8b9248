/*
 * Lets the display settings be authored on one component and handed to the physics world as
 * another. Registration exposes the inherited fields by name. Conversion then copies their values
 * into a plain `PhysicsDebugDisplay` and adds it to the entity, even when no draw flag is set.
 */
#include "fix2d/debug/PhysicsDebugDisplay.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"

namespace Rook::Fix2D::Debugging {

ENGINE_REGISTER(Fix2DGizmosSettings)
{
    type.Field("DrawStaticColliders", &PhysicsDebugDisplay::DrawStaticColliders);
    type.Field("DrawDynamicColliders", &PhysicsDebugDisplay::DrawDynamicColliders);
    type.Field("StaticColliderColor", &PhysicsDebugDisplay::StaticColliderColor);
    type.Field("DynamicColliderColor", &PhysicsDebugDisplay::DynamicColliderColor);
    type.Field("DrawColliderAabbs", &PhysicsDebugDisplay::DrawColliderAabbs);
    type.Field("ColliderAabbColor", &PhysicsDebugDisplay::ColliderAabbColor);
    type.Field("DrawBroadphase", &PhysicsDebugDisplay::DrawBroadphase);
    type.Field("StaticBroadphaseColor", &PhysicsDebugDisplay::StaticBroadphaseColor);
    type.Field("DynamicBroadphaseColor", &PhysicsDebugDisplay::DynamicBroadphaseColor);
    type.Field("DrawCollisions", &PhysicsDebugDisplay::DrawCollisions);
    type.Field("CollisionsColor", &PhysicsDebugDisplay::CollisionsColor);
    type.Field("DrawTriggers", &PhysicsDebugDisplay::DrawTriggers);
    type.Field("TriggersColor", &PhysicsDebugDisplay::TriggersColor);
}

void Fix2DGizmosSettings::Convert(Entity entity, EntityConversion& conversion)
{
    // The copy takes just the component part of this object, and clearing its flags leaves the
    // authored ones as they are.
    PhysicsDebugDisplay display = *this;
    // A new draw flag has to be cleared here too, or it would stay as authored in a player.
    if (!Application::profile().isEditor) {
        display.DrawStaticColliders = false;
        display.DrawDynamicColliders = false;
        display.DrawColliderAabbs = false;
        display.DrawBroadphase = false;
        display.DrawCollisions = false;
        display.DrawTriggers = false;
    }
    conversion.world().Add(entity, display);
}

} // namespace Rook::Fix2D::Debugging
