/*
 * Switches a pooled missile's model and trails on for a flight and off after it. `OnInit` collects
 * the trails that `Reset` and `OnUnInit` then work on, and `Dispose` ends the model's life.
 */
#include "game/units/MissileUnit.h"

#include "engine/core/Object.h"
#include "engine/render/particles/TrailRenderer.h"
#include "game/units/skills/MissileUtility.h"

namespace TansyGame {

namespace {

/// Seconds of trail while a missile flies.
constexpr float kTrailTime = 1;

} // namespace

void MissileUnit::OnInit()
{
    m_trails.clear();
    if (m_sceneObject) {
        m_trails = m_sceneObject->GetComponentsInChildren<TrailRenderer>(Inactive::Include);
    }
    SetTrailsState(true);
}

void MissileUnit::Reset(Entity e)
{
    m_entity = e;
    m_positionEntity = e;
    m_active = true;
    SetTrailsState(true);
    if (m_sceneObject) {
        m_sceneObject->SetActive(true);
    }
}

void MissileUnit::SetTrailsState(bool emitting)
{
    for (const Ref<TrailRenderer>& trail : m_trails) {
        if (!trail) {
            continue;
        }
        if (emitting) {
            trail->time = kTrailTime;
            trail->emitting = true;
        } else {
            // Clearing drops the points already laid, so a reused model draws no streak from its
            // last place to its new one.
            trail->Clear();
            trail->time = 0;
            trail->emitting = false;
        }
    }
}

void MissileUnit::OnUnInit()
{
    SetTrailsState(false);
    if (m_sceneObject && m_sceneObject->activeSelf()) {
        m_sceneObject->SetActive(false);
    }
    // Handed back last, when the trails and the model are already off.
    MissileUtility::RecycleMissileUnit(*this);
}

void MissileUnit::Dispose()
{
    if (m_disposed || !m_sceneObject) {
        return;
    }
    m_trails.clear();
    // Set before the model goes, so a second call returns at the check above.
    m_disposed = true;
    DestroyNow(m_sceneObject);
}

} // namespace TansyGame
