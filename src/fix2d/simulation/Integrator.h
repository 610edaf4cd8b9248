#pragma once

namespace Rook::Fix2D {

class PhysicsWorld;

namespace Integrator {

/// Moves every moving body by one step, then damps its velocity.
void Integrate(PhysicsWorld& world);

} // namespace Integrator
} // namespace Rook::Fix2D
