#include "engine/ui/canvas/UIParticle.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(UIParticle)
{
    type.Field("scale", &UIParticle::m_scale);
}

namespace {

/// Where an effect lists the renderers of its systems, kept from one effect to the next.
struct FoundRenderers {
    FoundRenderers() { found.reserve(UIParticle::kSystemsRoom); }

    std::vector<Component*> found;
};

} // namespace

UIParticle::UIParticle()
{
    SetRaycastTarget(false);
    m_renderers.reserve(kSystemsRoom);
    // With the first effect, so that its first play, in a frame of whatever shows it, finds the list made.
    Service<FoundRenderers>();
}

void UIParticle::OnEnabled()
{
    // Systems below add their renderers as they wake, which is after this: those of a first enabling are looked for
    // later.
    Graphic::OnEnabled();
    if (m_isCollected && m_isCollectedAwake) {
        Lend(true);
    } else {
        m_isCollected = false;
    }
    MarkMeshDirty();
}

void UIParticle::OnDisabled()
{
    Lend(false);
    Graphic::OnDisabled();
}

void UIParticle::Collect()
{
    Lend(false);
    // Into lists that keep their room, and sorted in place, the same order as a stable sort's: an effect's first play
    // found its systems into new lists.
    std::vector<Component*>& found = Service<FoundRenderers>().found;
    found.clear();
    sceneObject()->CollectComponentsInChildren(TypeOf<ParticleSystemRenderer>(), Inactive::Include, found);
    m_renderers.clear();
    for (Component* renderer : found) {
        m_renderers.emplace_back(static_cast<ParticleSystemRenderer*>(renderer));
    }
    found.clear();
    for (size_t i = 1; i < m_renderers.size(); ++i) {
        for (size_t j = i; j > 0 && m_renderers[j]->sortingOrder() < m_renderers[j - 1]->sortingOrder(); --j) {
            std::swap(m_renderers[j], m_renderers[j - 1]);
        }
    }
    Lend(true);
    m_isCollected = true;
    m_isCollectedAwake = isActiveAndEnabled();
}

void UIParticle::MakeRoom()
{
    Collect();
    // An empty mesh, built with the room of what the systems hold at once; the first play builds it again.
    UpdateMesh(1);
    MarkMeshDirty();
}

void UIParticle::Lend(bool drawnHere)
{
    for (const Ref<ParticleSystemRenderer>& renderer : m_renderers) {
        if (renderer) {
            renderer->SetDrawnElsewhere(drawnHere);
        }
    }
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
    // The room of all that the systems may hold at once, where a first play's lists grew by steps as its particles
    // came.
    size_t most = 0;
    size_t all = 0;
    for (const Ref<ParticleSystemRenderer>& renderer : m_renderers) {
        if (const Ref<ParticleSystem> system = renderer ? renderer->GetComponent<ParticleSystem>() : nullptr) {
            most = std::max(most, system->particleRoom());
            all += system->particleRoom();
        }
    }
    m_quads.reserve(most);
    mesh.Reserve(all, m_renderers.size());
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
