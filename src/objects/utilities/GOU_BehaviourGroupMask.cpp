/*
 * Switches the listed components and scene objects by bit mask, and puts them back. ApplyMask
 * records the mask and counts the call; Revert acts only while a nonzero mask is recorded, and the
 * count is what limits one-shot use. Enabling and disabling the component can drive both
 * automatically, while despawning restores the entries directly.
 */
#include "objects/utilities/GOU_BehaviourGroupMask.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GOUtility {

using namespace Engine;

namespace {

/// Whether the two masks share a bit, the sign bit included.
bool Shares(int32_t a, int32_t b)
{
    // For example 6 and 4 share a bit, 2 and 4 do not; -1 matches any mask but 0.
    return (static_cast<uint32_t>(a) & static_cast<uint32_t>(b)) != 0;
}

// Counts the references it acted on, 0 to 2 for an entry, even if a target was already in the
// wanted state.
int32_t BehaviourGroupMaskSwitch(const GOU_BehaviourGroupMask::ComponentMask& entry, bool state)
{
    int32_t switched = 0;
    if (entry.behaviour) {
        entry.behaviour->SetEnabled(state);
        ++switched;
    }
    if (entry.sceneObject) {
        entry.sceneObject->SetActive(state);
        ++switched;
    }
    return switched;
}

} // namespace

ENGINE_REGISTER(GOU_BehaviourGroupMask::ComponentMask)
{
    type.Field("behaviour", &GOU_BehaviourGroupMask::ComponentMask::behaviour).Optional();
    type.Field("sceneObject", &GOU_BehaviourGroupMask::ComponentMask::sceneObject).Optional();
    type.Field("initialState", &GOU_BehaviourGroupMask::ComponentMask::initialState);
    type.Field("flipMode", &GOU_BehaviourGroupMask::ComponentMask::flipMode);
    type.Field("mask", &GOU_BehaviourGroupMask::ComponentMask::mask);
}

ENGINE_REGISTER(GOU_BehaviourGroupMask)
{
    type.Field("m_type", &GOU_BehaviourGroupMask::m_type);
    type.Field("m_targets", &GOU_BehaviourGroupMask::m_targets);
    type.Field("m_autoSet", &GOU_BehaviourGroupMask::m_autoSet);
    type.Field("m_autoSetMask", &GOU_BehaviourGroupMask::m_autoSetMask);
    type.Field("m_oneShot", &GOU_BehaviourGroupMask::m_oneShot);
    type.Field("m_autoReset", &GOU_BehaviourGroupMask::m_autoReset);
    type.Method("ApplyMask",
                static_cast<int32_t (GOU_BehaviourGroupMask::*)(int32_t)>(&GOU_BehaviourGroupMask::ApplyMask));
    type.Method("Revert", &GOU_BehaviourGroupMask::Revert);
    type.Method("RevertWithCounter", &GOU_BehaviourGroupMask::RevertWithCounter);
    type.Method("OnDespawned", &GOU_BehaviourGroupMask::OnDespawned);
}

int32_t GOU_BehaviourGroupMask::ApplyMask(int32_t activeMask)
{
    int32_t switched = 0;
    if (m_targets) {
        // Works on a copy, so that the loop stays valid if switching a target leads to a change of
        // m_targets.
        const std::vector<ComponentMask> entries = *m_targets;
        for (const ComponentMask& entry : entries) {
            if (Shares(entry.mask, activeMask)) {
                // Without flipMode the target always goes on. With it, an initial state of true
                // switches off and one of false switches on. Entries that share no bit keep their
                // state; they are not reverted.
                switched += BehaviourGroupMaskSwitch(entry, entry.flipMode ? !entry.initialState : true);
            }
        }
    }
    m_curMask = activeMask;
    // Counts the call even if nothing matched or there is no list, and m_oneShot relies on that.
    ++m_count;
    return switched;
}

void GOU_BehaviourGroupMask::ApplyMask(const Ref<Transform>& node, int32_t activeMask)
{
    if (node) {
        if (const Ref<GOU_BehaviourGroupMask> mask = node->GetComponent<GOU_BehaviourGroupMask>()) {
            mask->ApplyMask(activeMask);
        }
    }
}

int32_t GOU_BehaviourGroupMask::Revert()
{
    if (m_curMask == 0) {
        return 0;
    }
    // Cleared before the switching, so that a nested Revert, such as one from OnDisabled, returns
    // at once. All entries are then restored, not just those the mask had matched.
    m_curMask = 0;
    if (!m_targets) {
        return 0;
    }
    int32_t switched = 0;
    const std::vector<ComponentMask> entries = *m_targets;
    for (const ComponentMask& entry : entries) {
        switched += BehaviourGroupMaskSwitch(entry, entry.initialState);
    }
    return switched;
}

void GOU_BehaviourGroupMask::RevertWithCounter()
{
    // Lets a one-shot component apply its mask on the next enabling, even if Revert finds nothing
    // to undo.
    m_count = 0;
    Revert();
}

int32_t GOU_BehaviourGroupMask::GetTargets(std::vector<ComponentMask>* list) const
{
    if (list == nullptr || !m_targets) {
        return 0;
    }
    *list = *m_targets;
    return static_cast<int32_t>(list->size());
}

int32_t GOU_BehaviourGroupMask::SetTargets(const std::vector<ComponentMask>* list)
{
    if (list == nullptr) {
        m_targets.reset();
        return 0;
    }
    // Built apart from m_targets, so the argument may point at the current list. Nothing is
    // switched here, and the recorded mask stays.
    std::vector<ComponentMask> kept;
    kept.reserve(list->size());
    for (const ComponentMask& entry : *list) {
        if (entry.behaviour || entry.sceneObject) {
            kept.push_back(entry);
        }
    }
    m_targets = std::move(kept);
    return static_cast<int32_t>(m_targets->size());
}

void GOU_BehaviourGroupMask::OnDespawned()
{
    if (m_targets) {
        // Restores without asking for a recorded mask, unlike Revert, and leaves the mask and the
        // count as they are.
        for (const ComponentMask& entry : std::vector(*m_targets)) {
            BehaviourGroupMaskSwitch(entry, entry.initialState);
        }
    }
}

void GOU_BehaviourGroupMask::OnEnabled()
{
    // The count includes masks applied by hand, so one of those also uses up the single shot.
    if (m_autoSet && m_autoSetMask != 0 && !(m_oneShot && m_count > 0)) {
        ApplyMask(m_autoSetMask);
    }
}

void GOU_BehaviourGroupMask::OnDisabled()
{
    if (m_autoReset) {
        Revert();
    }
}

} // namespace GOUtility
