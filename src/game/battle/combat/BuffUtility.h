#pragma once

#include "engine/entities/Entity.h"
#include "game/battle/world/BattleComponents.h"

#include <cstdint>
#include <string_view>

namespace TansyGame {

using Engine::Entity;

/// Gives units their buffs, stacks, renews, excludes and ends them. A buff is an entity of its own, listed on its
/// target's `BuffsComponent` buffer in the order of addition; the buff system activates it, and the life system ends
/// it and calls `OnBuffRemoved`, which undoes its effects. "Ending" a buff gives it a spent life.
///
/// A buff row's `refresh_type` says what adding it again does: 1 renews the ones there and stacks up to `refresh_num`;
/// 2 stacks up to `refresh_num`; 3 keeps the one there; 4 renews, and adds one only when there was none. Main thread
/// only, between the entity systems' runs or inside a walk of a snapshot of entities.
class BuffUtility {
public:
    /// What a buff's life logs, with its id: its addition only with the diagnostics, its deletion and its removal
    /// always.
    static constexpr std::string_view kAddedLine = "添加buff {0}";
    static constexpr std::string_view kDeletedLine = "删除buff {0}";
    static constexpr std::string_view kRemovedLine = "buff被移除 {0}";

    /// The only way to give a unit a buff. `other` is a third entity that the buff's effects may use (the puller of an
    /// attraction), or the null entity.
    static void AddBuff(Entity host, Entity target, int32_t buffId, Entity other = Entity{});
    /// Makes the tables that this buff's first addition to the target would make: the target's with a list of buffs,
    /// and the buff's own, with its life or without, with room for as many as may stack. For a buff that a unit may
    /// first be given minutes into a fight, as the hero is by a pick-up. Nothing for an unknown buff or a target that
    /// is gone; the battle plays as before, since a table made ahead is walked only once an entity comes to it.
    static void MakeRoomFor(Entity target, int32_t buffId);

    /// Whether the buff's target types accept the unit; false for an unknown buff.
    static bool CheckTargetCanBeAdd(Entity target, int32_t buffId);
    /// True when a live buff on the target keeps this one out, and for an unknown buff.
    static bool CheckExclusion(Entity target, int32_t buffId);
    /// Ends every buff on the target that this one keeps out.
    static void DeleteExclusionBuff(Entity target, int32_t buffId);
    static bool CheckExistBuff(Entity target, int32_t buffId);
    static int32_t GetCountBuff(Entity target, int32_t buffId);
    /// Restarts the life of every live buff of that id; whether there was one.
    static bool CheckAndRefreshBuff(Entity target, int32_t buffId);
    /// Ends the first buff of that id.
    static void DeleteBuff(Entity target, int32_t buffId);

    /// One activation: the buff's effects, in the row's order.
    static void OnBuffActive(const ECS::BuffHostComponent& hostData, int32_t buffId);
    /// The end of a buff: it leaves its target's list and its effects are undone, unless the target is gone.
    static void OnBuffRemoved(Entity buffEntity, int32_t buffId);
};

} // namespace TansyGame
