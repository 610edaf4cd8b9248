#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/particles/ParticleModules.h"

#include <cstdint>

namespace Engine {

/// One particle, in its simulation's space.
struct Particle {
    /// From 0 at birth to 1.
    float life() const { return age / lifetime; }

    /// Moves it on. `origin` is the system's, in the same space, as `gravity` is.
    void Advance(const ParticleModules& modules, float deltaTime, Vector3 origin, Vector3 gravity);

    /// Rests it at `point` against a surface that faces along `normal`, and turns it away as the module says. False
    /// when it dies of it.
    bool Collide(const ParticleCollision& module, Vector3 point, Vector3 normal);

    Color CurrentColor(const ParticleModules& modules) const;
    Vector2 CurrentSize(const ParticleModules& modules) const;
    /// Below `frameCount`.
    int32_t CurrentFrame(const ParticleSheet& sheet, int32_t frameCount) const;

    Vector3 position;
    Vector3 velocity;
    /// How it really moved in the last step, with every module's share.
    Vector3 totalVelocity;
    Vector2 startSize;
    Color startColor;
    float rotation = 0;
    float age = 0;
    float lifetime = 1;
    uint32_t seed = 0;
    /// Within a collider of the trigger, as of the last step.
    bool insideTrigger = false;
};

} // namespace Engine
