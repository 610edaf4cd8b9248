#pragma once

#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillDefines.h"

#include <algorithm>
#include <vector>

namespace Testing {

/// Stands in for a ranged skill's producer: each strike is heard here, by its caster, as the battle hears a skill cast,
/// and fires nothing.
struct CountingProducer final : TansyGame::IProducer {
    explicit CountingProducer(Engine::Entity caster) : caster(caster) {}
    bool Emit(const OrvenKit::List<TansyGame::TargetInfo>*) override
    {
        casts.push_back(caster);
        return true;
    }
    void Tick(float) override {}
    void Dispose() override {}
    int32_t GetBulletCount() const override { return 0; }

    /// The ranged skills made from now on strike here, with none heard yet.
    static void Install()
    {
        casts.clear();
        TansyGame::SetProducerMaker(
            TansyGame::SkillType::RangAttack,
            [](TansyGame::SkillAdapter& skill, const DBConfig::Skill&) -> Engine::Shared<TansyGame::IProducer> {
                return Engine::MakeShared<CountingProducer>(skill.hostEntity());
            });
    }
    /// The ranged skills made from now on have no producer, for the rest of the run: before the run ends.
    static void Uninstall() { TansyGame::SetProducerMaker(TansyGame::SkillType::RangAttack, nullptr); }
    /// How many times `unit` has struck since `Install`.
    static auto Of(Engine::Entity unit) { return std::ranges::count(casts, unit); }

    Engine::Entity caster;
    /// Every strike since `Install`, by its caster, oldest first.
    static inline std::vector<Engine::Entity> casts;
};

} // namespace Testing
