/*
 * Records where the object has been as a list of ageing points and draws them as one ribbon that
 * faces the viewer. In each frame the points age and the tail is shortened before the head follows
 * the object, so a new head starts at age zero. Disabling ends both the updates and the ribbon.
 */
#include "engine/render/particles/TrailRenderer.h"

#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleCodecs.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(TrailRenderer)
{
    type.Field("time", &TrailRenderer::time);
    type.Field("startWidth", &TrailRenderer::startWidth);
    type.Field("endWidth", &TrailRenderer::endWidth);
    type.Field("colors", &TrailRenderer::colors);
    type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    type.Field("emitting", &TrailRenderer::emitting);
    type.Field("autodestruct", &TrailRenderer::autodestruct);
}

void TrailRenderer::OnEnabled()
{
    Renderer::OnEnabled();
    m_advancing = Frame::On(Phase::Presentation).Subscribe([this] { Advance(); });
}

void TrailRenderer::OnDisabled()
{
    Renderer::OnDisabled();
    m_advancing.Reset();
    // Otherwise, after re-enabling, autodestruct would take the cleared ribbon for one that has
    // faded.
    m_hadRibbon = false;
    Clear();
}

void TrailRenderer::Advance()
{
    DropOldPoints(Time::delta());
    if (emitting) {
        FollowObject();
    }
    const bool hasRibbon = m_points.size() > 1;
    // The exchange stores this frame's answer and gives the last one's, so the object goes only
    // when a ribbon has just ended, not before one has formed.
    if (std::exchange(m_hadRibbon, hasRibbon) && !hasRibbon && autodestruct) {
        Destroy(sceneObject());
    }
}

void TrailRenderer::DropOldPoints(float deltaTime)
{
    for (Point& point : m_points) {
        point.age += deltaTime;
    }
    // The oldest point slides towards the next instead of vanishing, which would make the tail jump.
    while (m_points.size() > 1 && m_points[1].age >= time) {
        m_points.erase(m_points.begin());
    }
    if (m_points.size() > 1 && m_points[0].age > time) {
        // The loop left the second point younger than `time`, so the two ages differ. With a time
        // of 5 and ages 5.2 and 4.7, the share is 0.4.
        const float share = Math::InverseLerp(m_points[0].age, m_points[1].age, time);
        m_points[0] = {Lerp(m_points[0].position, m_points[1].position, share), time};
    }
}

void TrailRenderer::FollowObject()
{
    const Point head{transform()->position()};
    const size_t count = m_points.size();
    if (count > 0 && Approximately(m_points.back().position, head.position)) {
        // A lone point waits for the object to move; a ribbon runs out.
        m_points.back().age = count == 1 ? 0 : m_points.back().age;
    } else if (count > 1 && Distance(m_points[count - 2].position, m_points.back().position) < minVertexDistance) {
        // The last segment is still short, so its end moves on. With a minVertexDistance of 0.1
        // and steps of 0.04, points settle 0.12 apart.
        m_points.back() = head;
    } else {
        m_points.push_back(head);
    }
}

std::optional<Bounds> TrailRenderer::ContentBounds() const
{
    if (m_points.size() < 2) {
        return std::nullopt;
    }
    Bounds box(m_points.front().position, {});
    for (const Point& point : m_points) {
        box.Encapsulate(point.position);
    }
    box.Expand(std::max(startWidth, endWidth));
    return box;
}

void TrailRenderer::Draw(DrawList& list, const DrawView& view)
{
    float length = 0;
    for (size_t i = 1; i < m_points.size(); ++i) {
        length += Distance(m_points[i - 1].position, m_points[i].position);
    }
    Quad quad;
    float passed = 0;
    // A length of zero would divide by zero below, and has nothing to show.
    for (size_t i = 0; i < m_points.size() && length > 0; ++i) {
        const Vector3 before = m_points[i > 0 ? i - 1 : 0].position;
        const Vector3 here = m_points[i].position;
        const Vector3 after = m_points[std::min(i + 1, m_points.size() - 1)].position;
        passed += Distance(before, here);

        const float along = 1 - passed / length;
        // Across both the view and the line between the neighbours, so the ribbon faces the
        // viewer; at either end the missing neighbour is the point itself.
        const Vector3 side =
            Normalized(Cross(view.forward, after - before)) * (Math::Lerp(startWidth, endWidth, along) / 2);
        const Color32 color = colors.Evaluate(along);
        // The previous point's edge comes first, swapped, so the corners run round the outline.
        // The first point has no edge before it, and so only fills the quad.
        quad = {quad[3], quad[2], Vertex{here + side, color, {along, 1}}, Vertex{here - side, color, {along, 0}}};
        if (i > 0) {
            list.AddQuads(MakeState(), quad);
        }
    }
}

} // namespace Engine
