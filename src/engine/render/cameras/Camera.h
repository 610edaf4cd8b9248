#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace Engine {

class RenderTexture;
class Shader;

/// What a camera starts from: its background colour, the picture of the cameras before it, or the scene's sky
/// (`RenderSettings::skybox`) over its background colour.
enum class ClearMode : int32_t { Color, Nothing, Skybox };
ENGINE_ENUM(ClearMode, Color, Nothing, Skybox);

/// Looks along its object's +Z and draws what it sees to the screen or a texture. Screen points are in pixels of that
/// target from the bottom left, viewport points from 0 to 1; the z of both is the distance in front of the camera.
class Camera final : public Component {
    ENGINE_TYPE(Camera, Component);

public:
    static constexpr std::string_view kMainTag = "MainCamera";

    /// The first running camera whose object has that tag, or null.
    static Ref<Camera> main();
    /// Replaces the list's content with the running cameras, lowest depth first.
    static void CollectAll(std::vector<Ref<Camera>>& cameras);

    // Raised in this order in every frame, drawn or not. The view is fixed after onPreCull.
    Event<> onPreCull;
    Event<> onPreRender;
    Event<> onPostRender;
    /// While anybody listens, the camera draws into `source`, and it is for the listeners to fill `destination`
    /// (null: the screen) with Drawing::Copy.
    Event<Ref<RenderTexture> /*source*/, Ref<RenderTexture> /*destination*/> onRenderImage;

    // For every camera, after its own.
    static Event<Camera&>& onAnyPreCull();
    static Event<Camera&>& onAnyPreRender();
    static Event<Camera&>& onAnyPostRender();

    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    /// Half the height of the view, in units.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    /// Vertical, in degrees.
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClip() const { return m_nearClip; }
    void SetNearClip(float distance) { m_nearClip = distance; }
    float farClip() const { return m_farClip; }
    void SetFarClip(float distance) { m_farClip = distance; }

    /// Higher depths draw later.
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    /// A bit for each layer that it sees.
    uint32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }
    ClearMode clearMode() const { return m_clearMode; }
    void SetClearMode(ClearMode mode) { m_clearMode = mode; }
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }

    /// Null: the screen.
    Ref<RenderTexture> targetTexture() const { return m_targetTexture; }
    void SetTargetTexture(Ref<RenderTexture> texture) { m_targetTexture = texture; }
    /// Its part of the target, from 0 to 1.
    Rect rect() const { return m_rect; }
    void SetRect(Rect rect) { m_rect = rect; }
    RectInt pixelRect() const;
    /// Width over height: that of its part of the target, unless one has been set.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    /// Goes back to that of its part of the target.
    void ResetAspect() { m_aspect.reset(); }

    /// The camera's own space looks down -Z.
    Matrix4x4 worldToCamera() const;
    Matrix4x4 cameraToWorld() const;
    Matrix4x4 projection() const;
    /// Nothing goes back to the lens settings.
    void SetProjection(std::optional<Matrix4x4> projection) { m_projection = projection; }
    Matrix4x4 worldToClip() const { return projection() * worldToCamera(); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// From the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;

    /// Draws into its target now, also while the camera itself is disabled: for a camera that only draws on demand.
    /// Nothing happens while there is no device. See RenderLoop::Render.
    void Render();
    void RenderWithShader(Ref<Shader> shader, std::string_view replacementTag);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool m_orthographic = true;
    float m_orthographicSize = 5;
    float m_fieldOfView = 60;
    float m_nearClip = 0.3f;
    float m_farClip = 1000;
    float m_depth = 0;
    uint32_t m_cullingMask = ~0U;
    ClearMode m_clearMode = ClearMode::Color;
    Color m_backgroundColor = Color::Black();
    Ref<RenderTexture> m_targetTexture;
    Rect m_rect{0, 0, 1, 1};
    std::optional<Matrix4x4> m_projection;
    std::optional<float> m_aspect;
};

} // namespace Engine
