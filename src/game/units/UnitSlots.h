#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"

#include <string>
#include <string_view>

namespace OrvenKit {
class VFXffect;
}

namespace TansyGame {

enum class VfxTag : int32_t;

/// One attachment point of a model: the models hung there (weapons, range indicators, props), at most one per child
/// name, and the effects played there. Main thread only.
class SlotNode {
public:
    /// How many of the oldest one-shot effects are removed at once when the slot holds too many.
    static constexpr int32_t VFX_LIMIT = 10;
    /// Above this many queued effects, the oldest are removed.
    static constexpr int32_t kMaxQueuedVfx = 20;

    explicit SlotNode(Ref<Transform> slotNode) : slot(std::move(slotNode)) {}

    /// Moves to another point, taking the children along.
    void Reset(Ref<Transform> slotNode);
    /// What follows the last "/", or the whole path.
    static std::string_view GetSlotChildName(std::string_view path);

    /// The child of that name shown again, else the model loaded and hung here; null when it cannot be loaded.
    Ref<Transform> AddChild(std::string_view childPath);
    /// Hides the child; it stays attached.
    void RemoveChild(std::string_view childPath);
    void RemoveAll();
    void LookAt(Vector2 dir);
    /// Plays an effect hung at the point. One-shot effects are remembered, and the oldest removed when there are too
    /// many; looping ones are not.
    Ref<VFXffect> PlayVfx(std::string_view path, float scale, float angle, VfxTag tag);
    void ClearVfx();
    /// Clears the effects and gives every child back to its pool.
    void Dispose();

    Ref<Transform> trans() const { return slot; }
    Vector2 position() const;
    const Dictionary<std::string, Ref<Transform>>& childs() const { return children; }
    int32_t queuedVfxCount() const { return m_vfxIDCache.Count(); }

private:
    /// Remembers a one-shot effect, first removing the oldest when too many are remembered.
    void Remember(int32_t effectId);

    Ref<Transform> slot;
    Dictionary<std::string, Ref<Transform>> children;
    Queue<int32_t> m_vfxIDCache{100};
};

/// The named attachment points of a unit's model, under its children "slots" and "fixed_slots" (the first wins where
/// both have a name). Points are wrapped as they are first asked for. Main thread only.
class UnitSlots {
public:
    static constexpr const char* SLOTS = "slots";
    static constexpr const char* FIXED_SLOTS = "fixed_slots";

    explicit UnitSlots(Ref<Transform> rootNode);

    /// Finds both roots under a new model, and moves each known slot to the point of its name there.
    void Reset(Ref<Transform> rootNode);
    Ref<Transform> FindSlotNode(std::string_view slotName) const;
    /// Null when the model has no such point.
    SlotNode* GetOrCreateSlot(std::string_view slotName);
    SlotNode* GetSlot(std::string_view slotName) { return GetOrCreateSlot(slotName); }

    /// With `followMoveDir`, the slot turns with the unit's moves from then on.
    Ref<Transform> AddChildToSlot(std::string_view slotName, std::string_view childPath, bool followMoveDir);
    /// Hides the slot's other children first.
    Ref<Transform> SetChildToSlot(std::string_view slotName, std::string_view childPath);
    void RemoveChildFromSlot(std::string_view slotName, std::string_view childPath);
    /// Degrees about z.
    void SetSlotDir(std::string_view slotName, float angle);
    /// Turns the slots that follow the moves.
    void LookAt(Vector2 dir);
    void Dispose();

    Ref<Transform> slotRoot() const { return m_slotRoot; }
    Ref<Transform> fixedSlotRoot() const { return m_fixedSlotRoot; }

private:
    Dictionary<std::string, Shared<SlotNode>> m_slots;
    List<Shared<SlotNode>> m_tickSlot;
    Ref<Transform> m_slotRoot;
    Ref<Transform> m_fixedSlotRoot;
};

/// The signed angle in degrees from +x to `dir`, positive when `dir.y` is not negative; 0 for a zero vector.
float DirAngle(Vector2 dir);

/// Plays a battle effect at a place, turned by `angle` degrees about z and hung under `parent` when it is given; null
/// when it does not play.
Ref<VFXffect> PlayBattleVfx(std::string_view path, Vector2 position, float scale, float angle, Ref<Transform> parent,
                            VfxTag tag);

} // namespace TansyGame
