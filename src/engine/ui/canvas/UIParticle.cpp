#include "engine/ui/canvas/UIParticle.h"

#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(UIParticle)
{
    type.Field("scale", &UIParticle::m_scale);
}

UIParticle::UIParticle()
{
    SetRaycastTarget(false);
}

void UIParticle::OnEnabled()
{
    // Systems below add their renderers as they wake, which is after this: they are looked for later.
    Graphic::OnEnabled();
    m_isCollected = false;
    MarkMeshDirty();
}

void UIParticle::OnDisabled()
{
    Release();
    Graphic::OnDisabled();
}

void UIParticle::Collect()
{
    Release();
    m_renderers = GetComponentsInChildren<ParticleSystemRenderer>(Inactive::Include);
    std::ranges::stable_sort(m_renderers, {},
                             [](const Ref<ParticleSystemRenderer>& renderer) { return renderer->sortingOrder(); });
    for (const Ref<ParticleSystemRenderer>& renderer : m_renderers) {
        renderer->SetDrawnElsewhere(true);
    }
    m_isCollected = true;
}

void UIParticle::Release()
{
    for (const Ref<ParticleSystemRenderer>& renderer : m_renderers) {
        if (renderer) {
            renderer->SetDrawnElsewhere(false);
        }
    }
    m_renderers.clear();
    m_isCollected = false;
}

void UIParticle::OnLateFrame()
{
    if (!m_isCollected) {
        Collect();
    }
    const bool moving = std::ranges::any_of(m_renderers, [](const Ref<ParticleSystemRenderer>& renderer) {
        const Ref<ParticleSystem> system = renderer ? renderer->GetComponent<ParticleSystem>() : nullptr;
        return system && (system->isPlaying() || system->particleCount() > 0);
    });
    if (moving || m_hadParticles) {
        MarkMeshDirty();
    }
    m_hadParticles = moving;
}

void UIParticle::BuildMesh(QuadMesh& mesh, Rect, float)
{
    if (!m_isCollected) {
        Collect();
    }
    const Matrix4x4& toWorld = transform()->localToWorld();
    const Vector3 right = Normalized(toWorld.columns[0].xyz());
    const Vector3 up = Normalized(toWorld.columns[1].xyz());
    const Matrix4x4 toLocal = Matrix4x4::Scale(Vector3::One() * m_scale) * transform()->worldToLocal();
    const Color32 tint = color();
    const bool isTinted = color() != Color::White();
    for (const Ref<ParticleSystemRenderer>& renderer : m_renderers) {
        if (!renderer || !renderer->isActiveAndEnabled()) {
            continue;
        }
        m_quads.clear();
        renderer->BuildQuads(m_quads, right, up);
        for (ParticleSystemRenderer::ParticleQuad& particle : m_quads) {
            for (Vertex& corner : particle.quad) {
                corner.position = toLocal.MultiplyPoint(corner.position);
                corner.color = isTinted ? Color32(Color(corner.color) * Color(tint)) : corner.color;
            }
            mesh.Add(particle.texture, particle.quad);
        }
    }
    m_quads.clear();
}

} // namespace Engine
