/*
 * Hangs models and effects on named points of a unit's model and keeps them there when the model
 * is swapped. `UnitSlots` finds a point by name, wraps it in a `SlotNode` on first use and shares
 * that node between its map and the list of slots that turn with the moves. A node caches its
 * child models by name and hides them rather than unloading them, so showing one again costs no
 * load. Ids of one-shot effects wait in a queue, from which the oldest are removed. `Dispose` is
 * what gives the models back.
 */
#include "game/units/UnitSlots.h"

#include "engine/core/math/Quaternion.h"
#include "game/battle/session/BattleScene.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"

namespace TansyGame {

namespace {

// Sets the local placement outright after the move, so the child sits exactly on the point,
// unturned and at scale one, whatever placement it had before.
void PlaceAtOrigin(Transform& child, Ref<Transform> parent)
{
    child.SetParent(std::move(parent), KeepWorld::No);
    child.SetLocalPlacement(Vector3(), Quaternion::Identity(), Vector3::One());
}

} // namespace

float DirAngle(Vector2 dir)
{
    if (LengthSquared(dir) == 0) {
        return 0;
    }
    const float angle = Angle(Vector2(1, 0), dir);
    // `Angle` carries no sign, so the sign comes from `dir.y`: (0, -1) measures 90 and gives -90,
    // while (-1, 0) gives 180.
    return dir.y >= 0 ? angle : -angle;
}

void SlotNode::Reset(Ref<Transform> slotNode)
{
    slot = std::move(slotNode);
    // Hidden children move too, so one shown again later appears at the new point.
    for (const auto& [name, child] : children) {
        if (child) {
            PlaceAtOrigin(*child, slot);
        }
    }
}

std::string_view SlotNode::GetSlotChildName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Children are keyed by the last part of their path: after "a/sword", a call for "b/sword" shows
// the child already held and loads nothing.
Ref<Transform> SlotNode::AddChild(std::string_view childPath)
{
    const std::string name(GetSlotChildName(childPath));
    if (const Ref<Transform>* found = children.Find(name); found && *found) {
        (*found)->sceneObject()->SetActive(true);
        return *found;
    }
    const ResHolder model = PrefabLoader::LoadModelFromFile(childPath, AssetLoadOption::InstantiatePrefab,
                                                            AssetLoadFlag::StrongReferences, 0);
    const Ref<Transform> child = model.transform();
    if (!child) {
        return nullptr;
    }
    // Stored only once loaded, so a failed load leaves no entry and the next call tries again.
    children.Set(name, child);
    PlaceAtOrigin(*child, slot);
    child->sceneObject()->SetActive(true);
    return child;
}

void SlotNode::RemoveChild(std::string_view childPath)
{
    if (const Ref<Transform>* found = children.Find(std::string(GetSlotChildName(childPath))); found && *found) {
        (*found)->sceneObject()->SetActive(false);
    }
}

void SlotNode::RemoveAll()
{
    for (const auto& [name, child] : children) {
        if (child) {
            child->sceneObject()->SetActive(false);
        }
    }
}

void SlotNode::LookAt(Vector2 dir)
{
    if (slot) {
        slot->SetLocalRotation(Quaternion::Euler(0, 0, DirAngle(dir)));
    }
}

Vector2 SlotNode::position() const
{
    if (!slot) {
        return {};
    }
    const Vector3 at = slot->position();
    return {at.x, at.y};
}

Ref<VFXffect> PlayBattleVfx(std::string_view path, Vector2 position, float scale, float angle, Ref<Transform> parent,
                            VfxTag tag)
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    return scene ? scene->PlayVfx(path, position.x, position.y, scale, angle, std::move(parent), nullptr, tag)
                 : nullptr;
}

Ref<VFXffect> SlotNode::PlayVfx(std::string_view path, float scale, float angle, VfxTag tag)
{
    if (!slot) {
        return nullptr;
    }
    const Ref<VFXffect> effect = PlayBattleVfx(path, position(), scale, angle, slot, tag);
    // A looping effect stays out of the queue, so neither the limit nor `ClearVfx` ends it; the
    // caller has the returned handle for that.
    if (effect && !effect->isLoop()) {
        Remember(effect->id());
    }
    return effect;
}

void SlotNode::Remember(int32_t effectId)
{
    // Trims in batches before adding: with 21 ids held, the 10 oldest go and the new one makes 12.
    // Twenty held ids are still left alone.
    if (m_vfxIDCache.Count() > kMaxQueuedVfx) {
        for (int32_t i = 0; i < VFX_LIMIT && m_vfxIDCache.Count() > 0; ++i) {
            const int32_t oldest = m_vfxIDCache.Dequeue();
            if (VFXManager::valid()) {
                VFXManager::sharedInstance()->Remove(oldest);
            }
        }
    }
    m_vfxIDCache.Enqueue(effectId);
}

void SlotNode::ClearVfx()
{
    while (m_vfxIDCache.Count() > 0) {
        const int32_t id = m_vfxIDCache.Dequeue();
        // The id is dropped from the queue even when the manager is gone, so the loop ends either
        // way.
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->Remove(id);
        }
    }
}

void SlotNode::Dispose()
{
    ClearVfx();
    for (auto& [name, child] : children) {
        Ref<Transform> instance = child;
        if (instance) {
            PrefabLoader::Unload(instance);
        }
    }
    children.Clear();
}

UnitSlots::UnitSlots(Ref<Transform> rootNode)
{
    if (rootNode) {
        m_slotRoot = rootNode->Find(SLOTS);
        m_fixedSlotRoot = rootNode->Find(FIXED_SLOTS);
    }
}

void UnitSlots::Reset(Ref<Transform> rootNode)
{
    m_slotRoot = rootNode ? rootNode->Find(SLOTS) : nullptr;
    m_fixedSlotRoot = rootNode ? rootNode->Find(FIXED_SLOTS) : nullptr;
    for (const auto& [name, node] : m_slots) {
        // A slot whose name the new model lacks keeps its present point and children.
        if (const Ref<Transform> point = FindSlotNode(name)) {
            node->Reset(point);
        }
    }
}

Ref<Transform> UnitSlots::FindSlotNode(std::string_view slotName) const
{
    if (m_slotRoot) {
        if (const Ref<Transform> found = m_slotRoot->Find(slotName)) {
            return found;
        }
    }
    return m_fixedSlotRoot ? m_fixedSlotRoot->Find(slotName) : nullptr;
}

// The map owns the node, so the pointer is for use before the next `Dispose`. A missing point is
// not remembered, and a later model that has it will be found.
SlotNode* UnitSlots::GetOrCreateSlot(std::string_view slotName)
{
    // Looked up by the name as it is given: a name past the room of a short text, such as a shrine's range's, was
    // copied at every call, though the model has no such point.
    if (const Shared<SlotNode>* found = m_slots.Find(slotName)) {
        return found->get();
    }
    const Ref<Transform> point = FindSlotNode(slotName);
    if (!point) {
        return nullptr;
    }
    auto node = MakeShared<SlotNode>(point);
    m_slots.Add(slotName, node);
    return node.get();
}

Ref<Transform> UnitSlots::AddChildToSlot(std::string_view slotName, std::string_view childPath, bool followMoveDir)
{
    if (slotName.empty() || childPath.empty()) {
        return nullptr;
    }
    SlotNode* node = GetOrCreateSlot(slotName);
    if (!node) {
        return nullptr;
    }
    if (followMoveDir) {
        const Shared<SlotNode>& held = m_slots[slotName];
        // Several children may ask to follow the moves; the slot is listed once, so it turns once
        // per `LookAt`.
        if (!m_tickSlot.Contains(held)) {
            m_tickSlot.Add(held);
        }
    }
    return node->AddChild(childPath);
}

Ref<Transform> UnitSlots::SetChildToSlot(std::string_view slotName, std::string_view childPath)
{
    if (slotName.empty() || childPath.empty()) {
        return nullptr;
    }
    SlotNode* node = GetOrCreateSlot(slotName);
    if (!node) {
        return nullptr;
    }
    // Must come before `AddChild`, which shows its child: the other way round, the new child would
    // be hidden as well.
    node->RemoveAll();
    return node->AddChild(childPath);
}

void UnitSlots::RemoveChildFromSlot(std::string_view slotName, std::string_view childPath)
{
    if (slotName.empty() || childPath.empty()) {
        return;
    }
    if (SlotNode* node = GetOrCreateSlot(slotName)) {
        node->RemoveChild(childPath);
    }
}

// Sets the turn once. On a slot that follows the moves, the next `LookAt` replaces it.
void UnitSlots::SetSlotDir(std::string_view slotName, float angle)
{
    if (SlotNode* node = GetOrCreateSlot(slotName); node && node->trans()) {
        node->trans()->SetLocalRotation(Quaternion::Euler(0, 0, angle));
    }
}

void UnitSlots::LookAt(Vector2 dir)
{
    for (const Shared<SlotNode>& node : m_tickSlot) {
        node->LookAt(dir);
    }
}

void UnitSlots::Dispose()
{
    // The nodes are disposed while the map still holds them; then both containers let go of the
    // nodes they share.
    for (const auto& [name, node] : m_slots) {
        node->Dispose();
    }
    m_slots.Clear();
    m_tickSlot.Clear();
}

} // namespace TansyGame
