#pragma once

#include "engine/core/math/Vector.h"
#include "engine/core/types/Type.h"
#include "engine/render/particles/ParticleValues.h"

#include <cstdint>
#include <vector>

// The settings of a particle system. Times are in seconds and angles in degrees. A "start" value is read over the
// system's cycle when a particle is born; the others are read over the particle's life.

namespace Engine {

class ParticleSystem;
class Sprite;
class Collider;
class Transform;

enum class ParticleSpace : int32_t { Local, World };
ENGINE_ENUM(ParticleSpace, Local, World);

enum class ParticleStopAction : int32_t { None, Disable, Destroy };
ENGINE_ENUM(ParticleStopAction, None, Disable, Destroy);

struct ParticleMain {
    ENGINE_STRUCT(ParticleMain);

    float duration = 5;
    bool loop = true;
    /// A looping system starts as if it had already run one cycle.
    bool prewarm = false;
    bool playOnAwake = true;
    ParticleCurve startDelay = 0;
    ParticleCurve startLifetime = 5;
    ParticleCurve startSpeed = 5;
    ParticleCurve startSize = 1;
    /// Height over width.
    ParticleCurve startAspect = 1;
    ParticleCurve startRotation = 0;
    ParticleColor startColor;
    ParticleCurve gravityModifier = 0;
    /// Local particles move with the system's object.
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int32_t maxParticles = 1000;
    /// What happens to the system's object when the system ends by itself.
    ParticleStopAction stopAction = ParticleStopAction::None;
};

struct ParticleBurst {
    ENGINE_STRUCT(ParticleBurst);

    float time = 0;
    ParticleCurve count = 30;
    /// 0 repeats it to the end of the cycle.
    int32_t cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1;
};

struct ParticleEmission {
    ENGINE_STRUCT(ParticleEmission);

    bool enabled = true;
    ParticleCurve rateOverTime = 10;
    ParticleCurve rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;
};

/// Circles and spheres send their particles outwards, the others along +Y. The cone is a fan in the XY plane.
enum class ParticleShapeType : int32_t { Circle, Sphere, Cone, Box, Edge };
ENGINE_ENUM(ParticleShapeType, Circle, Sphere, Cone, Box, Edge);

/// Without it, particles leave the origin along +Y.
struct ParticleShape {
    ENGINE_STRUCT(ParticleShape);

    bool enabled = false;
    ParticleShapeType shapeType = ParticleShapeType::Circle;
    float radius = 1;
    /// 0 is the rim alone, 1 the whole inside.
    float radiusThickness = 1;
    float arc = 360;
    /// From the cone's axis to its side.
    float angle = 25;
    float randomDirectionAmount = 0;
    bool alignToDirection = false;
    Vector3 position;
    Vector3 rotation;
    /// Also the size of the box.
    Vector3 scale = Vector3::One();
};

/// Movement on top of the particle's own velocity, in the simulation's space.
struct ParticleVelocity {
    ENGINE_STRUCT(ParticleVelocity);

    bool enabled = false;
    ParticleCurve x;
    ParticleCurve y;
    ParticleCurve z;
    /// Around the system's origin, counter-clockwise.
    ParticleCurve orbital;
    /// Away from the system's origin.
    ParticleCurve radial;
    ParticleCurve speedModifier = 1;
};

struct ParticleVelocityLimit {
    ENGINE_STRUCT(ParticleVelocityLimit);

    bool enabled = false;
    ParticleCurve limit = 1;
    /// The share of the excess that is lost in a thirtieth of a second.
    float dampen = 0;
    ParticleCurve drag;
};

/// Particles in world space start with this share of the system's own velocity.
struct ParticleInheritedVelocity {
    ENGINE_STRUCT(ParticleInheritedVelocity);

    bool enabled = false;
    ParticleCurve curve;
};

struct ParticleForce {
    ENGINE_STRUCT(ParticleForce);

    bool enabled = false;
    ParticleCurve x;
    ParticleCurve y;
    ParticleCurve z;
};

/// A wandering drift.
struct ParticleNoise {
    ENGINE_STRUCT(ParticleNoise);

    bool enabled = false;
    ParticleCurve strength = 1;
    float frequency = 0.5f;
};

/// These three are read over the life, or over the speeds in `range`, depending on where they stand.
struct ParticleTint {
    ENGINE_STRUCT(ParticleTint);

    bool enabled = false;
    ParticleColor color;
    Vector2 range{0, 1};
};

struct ParticleScale {
    ENGINE_STRUCT(ParticleScale);

    bool enabled = false;
    ParticleCurve size = 1;
    Vector2 range{0, 1};
};

struct ParticleSpin {
    ENGINE_STRUCT(ParticleSpin);

    bool enabled = false;
    /// Counter-clockwise, a second.
    ParticleCurve z;
    Vector2 range{0, 1};
};

/// The frames of a particle: the sprites, or without any a grid over the material's texture, from the top left.
struct ParticleSheet {
    ENGINE_STRUCT(ParticleSheet);

    bool enabled = false;
    std::vector<Ref<Sprite>> sprites;
    int32_t numTilesX = 1;
    int32_t numTilesY = 1;
    /// 0 is the first frame and 1 the end of the last.
    ParticleCurve frameOverTime = Curve::Linear(0, 0, 1, 1);
    /// In frames.
    ParticleCurve startFrame = 0;
    int32_t cycleCount = 1;
};

enum class ParticleCollisionType : int32_t { Planes, World };
ENGINE_ENUM(ParticleCollisionType, Planes, World);

/// Particles bounce off planes, each through its node's origin and facing along the node's up axis, or off the
/// world's colliders on the layers of `collidesWith`. At each collision a particle keeps the share `bounce` of its
/// speed into the surface, loses the share `dampen` of its speed along it and the share `lifetimeLoss` of its life, and
/// dies when it comes away slower than `minKillSpeed` or faster than `maxKillSpeed`.
struct ParticleCollision {
    ENGINE_STRUCT(ParticleCollision);

    bool enabled = false;
    ParticleCollisionType type = ParticleCollisionType::Planes;
    /// Empty entries are passed over.
    std::vector<Ref<Transform>> planes;
    uint32_t collidesWith = ~0U;
    ParticleCurve dampen;
    ParticleCurve bounce = 1;
    ParticleCurve lifetimeLoss;
    float minKillSpeed = 0;
    float maxKillSpeed = 10000;
    /// Of half a particle's size: how near to a surface its middle comes.
    float radiusScale = 1;
};

enum class ParticleTriggerAction : int32_t { Ignore, Kill, Callback };
ENGINE_ENUM(ParticleTriggerAction, Ignore, Kill, Callback);

/// What becomes of particles inside any of the colliders, outside them all, and in the step in which they go in and
/// come out: they are left alone, die, or are handed to the system's `onParticleTrigger`. A particle is inside when its
/// middle comes within `radiusScale` of half its size of a collider.
struct ParticleTrigger {
    ENGINE_STRUCT(ParticleTrigger);

    bool enabled = false;
    /// Empty entries are passed over.
    std::vector<Ref<Collider>> colliders;
    ParticleTriggerAction inside = ParticleTriggerAction::Ignore;
    ParticleTriggerAction outside = ParticleTriggerAction::Ignore;
    ParticleTriggerAction enter = ParticleTriggerAction::Ignore;
    ParticleTriggerAction exit = ParticleTriggerAction::Ignore;
    float radiusScale = 1;
};

enum class SubEmitterType : int32_t { Birth, Death };
ENGINE_ENUM(SubEmitterType, Birth, Death);

/// Fires the bursts of another system where a particle is born or dies.
struct ParticleSubEmitter {
    ENGINE_STRUCT(ParticleSubEmitter);

    Ref<ParticleSystem> system;
    SubEmitterType type = SubEmitterType::Death;
    float emitProbability = 1;
};

struct ParticleModules {
    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleVelocity velocityOverLifetime;
    ParticleVelocityLimit limitVelocityOverLifetime;
    ParticleInheritedVelocity inheritVelocity;
    ParticleForce forceOverLifetime;
    ParticleNoise noise;
    ParticleTint colorOverLifetime;
    ParticleTint colorBySpeed;
    ParticleScale sizeOverLifetime;
    ParticleScale sizeBySpeed;
    ParticleSpin rotationOverLifetime;
    ParticleSpin rotationBySpeed;
    ParticleSheet textureSheetAnimation;
    ParticleCollision collision;
    ParticleTrigger trigger;
    std::vector<ParticleSubEmitter> subEmitters;
};

} // namespace Engine
