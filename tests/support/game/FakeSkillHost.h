#pragma once

#include "game/units/skills/SkillAdapter.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Testing {

/// A unit that holds skills: it stands where it is told, and notes the skills it is asked to add and remove and the
/// models it is asked to show.
struct FakeSkillHost final : TansyGame::SkillHost {
    using Entity = Engine::Entity;
    using Vector2 = Engine::Vector2;

    bool dead = false;
    bool arena = false;
    int32_t level = 0;
    Entity self{3, 1};
    /// The unit it follows, whose properties its skills hit with; none for a unit of its own.
    Entity root;
    Vector2 position;
    /// How far its model's slots, such as the one it casts from, stand from where it is.
    Vector2 slotOffset;
    Vector2 direction{1, 0};
    TansyGame::UnitCampType camp = TansyGame::UnitCampType::player;
    std::vector<std::string> calls;
    /// The directions that its skills were emitted in, as it was told of each.
    std::vector<Vector2> emitted;

    bool isSkillHostDead() const override { return dead; }
    bool isArenaBattle() const override { return arena; }
    int32_t heroLevel() const override { return level; }
    Entity entity() const override { return self; }
    Entity skillPositionEntity() const override { return self; }
    Entity propEntity() const override { return root.IsNull() ? self : root; }
    TansyGame::UnitCampType skillCamp() const override { return camp; }
    Vector2 skillPosition() const override { return position; }
    Vector2 skillMoveDirection() const override { return direction; }
    Vector2 SlotPosition(std::string_view) const override { return position + slotOffset; }
    bool HasSlot(std::string_view) const override { return false; }
    Engine::Ref<OrvenKit::VFXffect> PlayVfxInSlot(std::string_view, std::string_view, float, float,
                                                  TansyGame::VfxTag) override
    {
        return {};
    }
    Engine::Ref<Engine::Transform> AddChildToSlot(std::string_view slot, std::string_view path, bool) override
    {
        calls.push_back(fmt::format("show {} in {}", path, slot));
        return {};
    }
    void RemoveChildFromSlot(std::string_view slot, std::string_view path) override
    {
        calls.push_back(fmt::format("hide {} in {}", path, slot));
    }
    Engine::Shared<TansyGame::ISkill> AddSkill(int32_t group, TansyGame::SkillUseType, int32_t, bool) override
    {
        calls.push_back(fmt::format("add {}", group));
        return {};
    }
    void DelSkill(int32_t group, bool) override { calls.push_back(fmt::format("del {}", group)); }
    Engine::Shared<TansyGame::SkillAdapter> FindActiveSkill(int32_t) const override { return nullptr; }
    void UpdateProp(TansyGame::UnitPropTypeIndex, float, float) override {}
    float GetHostProp(TansyGame::UnitPropTypeIndex) const override { return 0; }
    void OnBeforeSkillEmit(TansyGame::SkillAdapter&) override {}
    void OnSkillEmit(TansyGame::SkillAdapter&, Vector2, Vector2 dir) override { emitted.push_back(dir); }
};

} // namespace Testing
