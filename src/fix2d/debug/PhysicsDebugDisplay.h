#pragma once

#include "engine/core/math/Color.h"
#include "engine/entities/EntityConversion.h"
#include "fix2d/math/PhysicsMath.h"

namespace Rook::Fix2D::Debugging {

/// A singleton component that has the physics world drawn over the main camera's picture.
struct PhysicsDebugDisplay {
    bool DrawStaticColliders = false;
    bool DrawDynamicColliders = false;
    bool DrawColliderAabbs = false;
    bool DrawBroadphase = false;
    bool DrawCollisions = false;
    bool DrawTriggers = false;
    Color StaticColliderColor{0, 0.5f, 0, 0.5f};
    Color DynamicColliderColor = Color::Green();
    Color ColliderAabbColor{1, 0.92156863f, 0.015686275f};
    Color StaticBroadphaseColor = Color::Blue();
    Color DynamicBroadphaseColor = Color::Gray();
    Color CollisionsColor = Color::Red();
    Color TriggersColor = Color::Red();
};

/// Becomes the `PhysicsDebugDisplay`. Outside an editor only its colours are kept, so a player never sees the lines.
class Fix2DGizmosSettings final : public EntityAuthoring, public PhysicsDebugDisplay {
    ENGINE_TYPE(Fix2DGizmosSettings, EntityAuthoring);

public:
    void Convert(Entity entity, EntityConversion& conversion) override;
};

} // namespace Rook::Fix2D::Debugging
