#pragma once

#include "engine/entities/EntityWorld.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "sprites/sheets/SpriteAuth.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"
#include "support/engine/Stage.h"

#include <algorithm>

namespace Testing {

/// An entity world with the sprite systems and their real shaders, on a stage whose unit is a pixel. Needs a started
/// kit.
class SpriteField {
public:
    explicit SpriteField(int32_t side = 64);

    /// A template of one-pixel frames: `Idle` shows the colours in turn, and `Dead` is two frames of black.
    static Engine::Ref<SSR::SpriteAuth> Author(const std::string& name, const std::vector<Engine::Color>& colors);

    /// A bound clone of a converted template.
    Engine::Entity Spawn(Engine::Entity prototype, Engine::Vector2 position, Engine::Vector4 scale) const;

    /// A warmed-up renderer whose digits are 20 by 40 pixels with an advance of 30, and whose badge is square.
    static Engine::Ref<GOUtility::GOU_EntityFlutteringTextRenderer> AddTexts();

    Stage stage;
    Engine::Shared<Engine::EntityWorld> world;
};

/// The names of the profiler samples begun while it lives.
class SampleNames {
public:
    SampleNames()
    {
        OrvenKit::ProfilerAPI::Func_BeginSample = [this](std::string_view name) { m_names.emplace_back(name); };
    }
    SampleNames(const SampleNames&) = delete;
    SampleNames& operator=(const SampleNames&) = delete;
    ~SampleNames() { OrvenKit::ProfilerAPI::Func_BeginSample = nullptr; }

    bool Has(std::string_view name) const { return std::ranges::find(m_names, name) != m_names.end(); }

private:
    std::vector<std::string> m_names;
};

} // namespace Testing
