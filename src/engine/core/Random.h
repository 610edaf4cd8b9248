#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace Engine {

/// A seedable generator that gives the same sequence on every machine. Not for secrets; one thread at a time.
class Random {
public:
    /// Takes its seed from Global(), so that a seeded run stays repeatable.
    Random();
    explicit Random(uint64_t seed) : m_state(seed) {}

    /// The main thread's shared generator. It starts from the system's entropy until it is seeded.
    static Random& Global();
    /// For what is only seen or heard: sounds, effects, blinks, flying icons and texts. Apart from Global(), which the
    /// battle's rules draw from, so that how many of these a machine keeps up with cannot change a battle's course.
    static Random& Cosmetic();
    /// Seeds Global() and Cosmetic() for the run and keeps the seed, from which a driven run starts each battle anew.
    static void StartRun(uint64_t seed);
    /// What StartRun was last given; 0 before.
    static uint64_t runSeed();

    void Seed(uint64_t seed) { m_state = seed; }

    uint64_t NextUInt64();
    uint32_t NextUInt32();
    /// In [0, 1).
    float NextFloat();
    /// In [0, 1).
    double NextDouble();

    /// From `from` up to but excluding `to`. Equal bounds give `from`; crossed ones a value in (to, from].
    int32_t Range(int32_t from, int32_t to);
    /// Between the bounds, both included.
    float Range(float from, float to);

    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();

private:
    uint64_t m_state;
};

} // namespace Engine
