/*
 * Checks that a record of render settings reaches the scene field by field, with no two fields
 * crossed. It numbers the record's fields, runs the caller's apply step, then walks the same
 * tables again to compare the scene with those numbers. The tables pair pointers to members, so it
 * serves unrelated record types as long as they use the same field names and types.
 */
#pragma once

#include "engine/render/lights/RenderSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace Testing {

/// Gives each number and colour of `record`, which carries the scene's render settings under their own names, a value
/// of its own, applies it with `apply`, and expects each value in the scene's setting of that name.
template <class Record>
void ExpectEachRenderSettingInItsOwnPlace(Record& record, const auto& apply)
{
    using Scene = Engine::RenderSettings;
    // A record that lacks one of these names, or declares it with another type, fails to compile
    // here. A setting missing from the three tables is not checked.
    const std::pair<float Record::*, float Scene::*> numbers[] = {
        {&Record::fogStartDistance, &Scene::fogStartDistance},
        {&Record::fogEndDistance, &Scene::fogEndDistance},
        {&Record::fogDensity, &Scene::fogDensity},
        {&Record::ambientIntensity, &Scene::ambientIntensity},
        {&Record::reflectionIntensity, &Scene::reflectionIntensity},
        {&Record::haloStrength, &Scene::haloStrength},
        {&Record::flareStrength, &Scene::flareStrength},
        {&Record::flareFadeSpeed, &Scene::flareFadeSpeed},
    };
    const std::pair<Engine::Color Record::*, Engine::Color Scene::*> colours[] = {
        {&Record::fogColor, &Scene::fogColor},
        {&Record::ambientSkyColor, &Scene::ambientSkyColor},
        {&Record::ambientEquatorColor, &Scene::ambientEquatorColor},
        {&Record::ambientGroundColor, &Scene::ambientGroundColor},
        {&Record::ambientLight, &Scene::ambientLight},
    };
    const std::pair<int32_t Record::*, int32_t Scene::*> counts[] = {
        {&Record::reflectionBounces, &Scene::reflectionBounces},
        {&Record::defaultReflectionResolution, &Scene::defaultReflectionResolution},
    };
    // One counter runs through all three tables, so no two fields of a kind share a value: the
    // eight numbers get 1 to 8, the five colours a red of 0.09 to 0.13, and the two counts 14 and
    // 15.
    float next = 1;
    for (const auto& [own, scene] : numbers) {
        record.*own = next++;
    }
    for (const auto& [own, scene] : colours) {
        // Dividing by 100 keeps the red channel between 0 and 1.
        record.*own = Engine::Color(next++ / 100, 0, 0, 1);
    }
    for (const auto& [own, scene] : counts) {
        record.*own = static_cast<int32_t>(next++);
    }
    apply();
    const Scene& applied = Scene::Get();
    // The counter restarts and the loops repeat in the same order with the same expressions, which
    // is why exact comparison of floats works. Reordering one pass means reordering the other.
    next = 1;
    for (const auto& [own, scene] : numbers) {
        EXPECT_EQ(applied.*scene, next++);
    }
    for (const auto& [own, scene] : colours) {
        EXPECT_EQ(applied.*scene, Engine::Color(next++ / 100, 0, 0, 1));
    }
    for (const auto& [own, scene] : counts) {
        EXPECT_EQ(applied.*scene, static_cast<int32_t>(next++));
    }
}

} // namespace Testing
