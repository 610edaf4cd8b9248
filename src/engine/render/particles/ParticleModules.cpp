/*
 * Ties each field of the particle settings to the string key it goes by in the type system, one
 * block for each settings struct. The keys are plain strings kept apart from the members, so
 * renaming a member leaves its key alone, while editing a key changes the name that the field goes
 * by. The codecs for curves, gradients and colours must be declared before fields of those types
 * are registered. The sprite, collider, transform and particle system headers complete types that
 * the settings header only forward-declares.
 */
#include "engine/render/particles/ParticleModules.h"

#include "engine/core/types/Register.h"
#include "engine/physics/Colliders.h"
#include "engine/render/particles/ParticleCodecs.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(ParticleMain)
{
    // The simulation raises anything shorter than 0.05 seconds to that, so zero or a negative
    // length still gives a cycle that ends.
    type.Field("duration", &ParticleMain::duration);
    type.Field("loop", &ParticleMain::loop);
    type.Field("prewarm", &ParticleMain::prewarm);
    type.Field("playOnAwake", &ParticleMain::playOnAwake);
    // Read once, at the simulation's restart; a negative result counts as no delay.
    type.Field("startDelay", &ParticleMain::startDelay);
    type.Field("startLifetime", &ParticleMain::startLifetime);
    type.Field("startSpeed", &ParticleMain::startSpeed);
    type.Field("startSize", &ParticleMain::startSize);
    type.Field("startAspect", &ParticleMain::startAspect);
    type.Field("startRotation", &ParticleMain::startRotation);
    type.Field("startColor", &ParticleMain::startColor);
    type.Field("gravityModifier", &ParticleMain::gravityModifier);
    type.Field("simulationSpace", &ParticleMain::simulationSpace);
    type.Field("simulationSpeed", &ParticleMain::simulationSpeed);
    type.Field("useUnscaledTime", &ParticleMain::useUnscaledTime);
    // Lowering it removes no live particles: spawning pauses until enough of them have died.
    type.Field("maxParticles", &ParticleMain::maxParticles);
    type.Field("stopAction", &ParticleMain::stopAction);
}

ENGINE_REGISTER(ParticleBurst)
{
    type.Field("time", &ParticleBurst::time);
    type.Field("count", &ParticleBurst::count);
    // Negative counts act like 0.
    type.Field("cycleCount", &ParticleBurst::cycleCount);
    // Taken as 0.01 seconds when shorter.
    type.Field("repeatInterval", &ParticleBurst::repeatInterval);
    // Drawn anew for each repeat, so a burst of three cycles at 0.5 may fire none, some or all of
    // them.
    type.Field("probability", &ParticleBurst::probability);
}

ENGINE_REGISTER(ParticleEmission)
{
    type.Field("enabled", &ParticleEmission::enabled);
    type.Field("rateOverTime", &ParticleEmission::rateOverTime);
    // Particles for each unit of distance the system moves, added to what the rate over time
    // earns.
    type.Field("rateOverDistance", &ParticleEmission::rateOverDistance);
    type.Field("bursts", &ParticleEmission::bursts);
}

ENGINE_REGISTER(ParticleShape)
{
    type.Field("enabled", &ParticleShape::enabled);
    type.Field("shapeType", &ParticleShape::shapeType);
    // Also half the width of the cone's base and half the length of the edge; the box takes no
    // notice of it.
    type.Field("radius", &ParticleShape::radius);
    type.Field("radiusThickness", &ParticleShape::radiusThickness);
    // Used by the circle alone, and measured from +X.
    type.Field("arc", &ParticleShape::arc);
    type.Field("angle", &ParticleShape::angle);
    // Blends the shape's heading towards a random one in the XY plane.
    type.Field("randomDirectionAmount", &ParticleShape::randomDirectionAmount);
    type.Field("alignToDirection", &ParticleShape::alignToDirection);
    type.Field("position", &ParticleShape::position);
    type.Field("rotation", &ParticleShape::rotation);
    // Applied to the starting point before the rotation and the position, and never to the
    // heading.
    type.Field("scale", &ParticleShape::scale);
}

ENGINE_REGISTER(ParticleVelocity)
{
    type.Field("enabled", &ParticleVelocity::enabled);
    type.Field("x", &ParticleVelocity::x);
    type.Field("y", &ParticleVelocity::y);
    type.Field("z", &ParticleVelocity::z);
    type.Field("orbital", &ParticleVelocity::orbital);
    type.Field("radial", &ParticleVelocity::radial);
    type.Field("speedModifier", &ParticleVelocity::speedModifier);
}

ENGINE_REGISTER(ParticleVelocityLimit)
{
    type.Field("enabled", &ParticleVelocityLimit::enabled);
    type.Field("limit", &ParticleVelocityLimit::limit);
    type.Field("dampen", &ParticleVelocityLimit::dampen);
    type.Field("drag", &ParticleVelocityLimit::drag);
}

ENGINE_REGISTER(ParticleInheritedVelocity)
{
    type.Field("enabled", &ParticleInheritedVelocity::enabled);
    // Read once for each particle, at its birth and over the system's cycle, not over the
    // particle's life.
    type.Field("curve", &ParticleInheritedVelocity::curve);
}

ENGINE_REGISTER(ParticleForce)
{
    type.Field("enabled", &ParticleForce::enabled);
    type.Field("x", &ParticleForce::x);
    type.Field("y", &ParticleForce::y);
    type.Field("z", &ParticleForce::z);
}

ENGINE_REGISTER(ParticleNoise)
{
    type.Field("enabled", &ParticleNoise::enabled);
    type.Field("strength", &ParticleNoise::strength);
    type.Field("frequency", &ParticleNoise::frequency);
}

ENGINE_REGISTER(ParticleCollision)
{
    type.Field("enabled", &ParticleCollision::enabled);
    type.Field("type", &ParticleCollision::type).Optional();
    type.Field("planes", &ParticleCollision::planes).Optional();
    type.Field("collidesWith", &ParticleCollision::collidesWith).Optional();
    type.Field("dampen", &ParticleCollision::dampen).Optional();
    type.Field("bounce", &ParticleCollision::bounce).Optional();
    type.Field("lifetimeLoss", &ParticleCollision::lifetimeLoss).Optional();
    type.Field("minKillSpeed", &ParticleCollision::minKillSpeed).Optional();
    type.Field("maxKillSpeed", &ParticleCollision::maxKillSpeed).Optional();
    // A particle 2 wide with a scale of 0.5 is tested with a radius of 2 * 0.5 * 0.5 = 0.5.
    type.Field("radiusScale", &ParticleCollision::radiusScale).Optional();
}

ENGINE_REGISTER(ParticleTrigger)
{
    type.Field("enabled", &ParticleTrigger::enabled);
    type.Field("colliders", &ParticleTrigger::colliders).Optional();
    // The action for being inside or outside comes before the one for entering or leaving, and a
    // particle that crosses gets both in the same step.
    type.Field("inside", &ParticleTrigger::inside).Optional();
    type.Field("outside", &ParticleTrigger::outside).Optional();
    type.Field("enter", &ParticleTrigger::enter).Optional();
    type.Field("exit", &ParticleTrigger::exit).Optional();
    type.Field("radiusScale", &ParticleTrigger::radiusScale).Optional();
}

// Serves both the colour over the lifetime and the colour by speed, so a key changed here changes
// for both. The scale and spin blocks are shared in the same way.
ENGINE_REGISTER(ParticleTint)
{
    type.Field("enabled", &ParticleTint::enabled);
    type.Field("color", &ParticleTint::color);
    type.Field("range", &ParticleTint::range);
}

ENGINE_REGISTER(ParticleScale)
{
    type.Field("enabled", &ParticleScale::enabled);
    type.Field("size", &ParticleScale::size);
    type.Field("range", &ParticleScale::range);
}

ENGINE_REGISTER(ParticleSpin)
{
    type.Field("enabled", &ParticleSpin::enabled);
    type.Field("z", &ParticleSpin::z);
    type.Field("range", &ParticleSpin::range);
}

ENGINE_REGISTER(ParticleSheet)
{
    type.Field("enabled", &ParticleSheet::enabled);
    type.Field("sprites", &ParticleSheet::sprites);
    type.Field("numTilesX", &ParticleSheet::numTilesX);
    type.Field("numTilesY", &ParticleSheet::numTilesY);
    type.Field("frameOverTime", &ParticleSheet::frameOverTime);
    type.Field("startFrame", &ParticleSheet::startFrame);
    type.Field("cycleCount", &ParticleSheet::cycleCount);
}

ENGINE_REGISTER(ParticleSubEmitter)
{
    type.Field("system", &ParticleSubEmitter::system);
    type.Field("type", &ParticleSubEmitter::type);
    // The simulation records births and deaths without looking at this chance, so its events come
    // unfiltered.
    type.Field("emitProbability", &ParticleSubEmitter::emitProbability);
}

} // namespace Engine
