#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/core/types/Type.h"

#include <functional>
#include <span>
#include <vector>

namespace Engine {

class Camera;
class Transform;

struct BoundingSphere {
    Vector3 position;
    float radius = 0;
};

/// A change of one sphere: of its visibility or of its distance band.
struct CullingGroupEvent {
    ENGINE_STRUCT(CullingGroupEvent);

    int32_t index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    int32_t currentDistance = 0;
    int32_t previousDistance = 0;

    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return !isVisible && wasVisible; }
};

/// Tells which of a set of spheres its camera sees, and in which band of distance from a reference each lies, and
/// reports the changes. It looks once a frame, before drawing, while it is enabled and has a camera. A sphere's band is
/// the index of the first band distance beyond the sphere's nearest point, or the number of bands beyond them all.
/// Spheres start unseen in band 0.
class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    /// The spheres are copied. Only the first `count` are looked at.
    void SetBoundingSpheres(std::span<const BoundingSphere> spheres);
    void SetBoundingSphereCount(int32_t count);
    int32_t boundingSphereCount() const { return m_count; }
    /// Ascending.
    void SetBoundingDistances(std::vector<float> distances) { m_bands = std::move(distances); }

    Ref<Camera> targetCamera() const;
    void SetTargetCamera(Ref<Camera> camera);
    void SetDistanceReferencePoint(Vector3 point);
    void SetDistanceReferencePoint(Ref<Transform> node);

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    /// False, and -1, for an index outside the spheres.
    bool IsVisible(int32_t index) const;
    int32_t GetDistance(int32_t index) const;

    /// Looks at once, as a frame would.
    void Update();

    /// May change the group, or destroy it.
    std::function<void(const CullingGroupEvent&)> onStateChanged;

private:
    struct State {
        bool visible = false;
        int32_t band = 0;
    };

    int32_t BandOf(float distance) const;

    std::vector<BoundingSphere> m_spheres;
    std::vector<State> m_states;
    int32_t m_count = 0;
    std::vector<float> m_bands;
    Ref<Object> m_camera;
    Vector3 m_referencePoint;
    Ref<Object> m_referenceNode;
    bool m_enabled = true;
    Subscription m_frame;
    std::shared_ptr<bool> m_alive;
};

} // namespace Engine
