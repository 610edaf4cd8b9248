#pragma once

#include "engine/core/Event.h"
#include "engine/render/particles/ParticleValues.h"
#include "engine/render/renderers/Renderer.h"

#include <vector>

namespace Engine {

/// A ribbon along the way that its object has lately come. Widths, colours and the texture's u run from the object to
/// the tail. Disabling it clears it.
class TrailRenderer final : public Renderer {
    ENGINE_TYPE(TrailRenderer, Renderer);

public:
    /// Call it after a jump, so that no ribbon joins the two places.
    void Clear() { m_points.clear(); }
    int32_t pointCount() const { return static_cast<int32_t>(m_points.size()); }

    void Draw(DrawList& list, const DrawView& view) override;

    /// The seconds that a point lasts.
    float time = 5;
    float startWidth = 1;
    float endWidth = 1;
    ColorGradient colors;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    /// Destroys the object when a ribbon has faded away.
    bool autodestruct = false;

protected:
    std::optional<Bounds> ContentBounds() const override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Point {
        Vector3 position;
        float age = 0;
    };

    void Advance();
    void FollowObject();
    void DropOldPoints(float deltaTime);

    /// The tail first. While it is emitting, the last one moves with the object.
    std::vector<Point> m_points;
    bool m_hadRibbon = false;
    Subscription m_advancing;
};

} // namespace Engine
