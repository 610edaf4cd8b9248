#pragma once

#include <cstddef>

namespace Rook::Fix2D {

class PhysicsWorld;

namespace Integrator {

/// Moves every moving body by one step, then damps its velocity.
void Integrate(PhysicsWorld& world);

/// The same for the moving bodies in [first, end), on the calling thread.
void Integrate(PhysicsWorld& world, size_t first, size_t end);

} // namespace Integrator
} // namespace Rook::Fix2D
