#pragma once

#include "engine/scene/Behaviour.h"
#include "sprites/quads/GOU_BatchQuadRenderer.h"
#include "sprites/texts/TextBytesCache.h"

namespace Engine {
class BitmapFont;
class Camera;
} // namespace Engine

namespace GOUtility {

/// Floating texts without an entity world, for when they are few. Each rises a unit a second and fades.
class GOU_SimpleFlutteringTextRenderer final : public Behaviour {
    ENGINE_TYPE(GOU_SimpleFlutteringTextRenderer, Behaviour);

public:
    static constexpr size_t MaxCharacter = 5;

    /// Shows the first five characters, after decoding escapes. A scale of zero means 1; `rotation` is in degrees.
    void Generate(std::string_view text, Color32 color, int32_t pixelsPerUnit, Vector3 position, Vector3 rotation,
                  Vector3 scale, float maxLifeTime);

    /// A load test: scatters texts over the view of the camera, or of the main one.
    void GenerateMassiveRandomText(Ref<Camera> camera, int32_t count, std::string_view text);

    void Clear();

    int32_t textCount() const { return static_cast<int32_t>(m_allTextObject.size()); }
    std::string usedMemory() const;

    /// What an orthographic camera sees.
    static Rect GetCameraRect(const Camera& camera);

    Ref<BitmapFont> m_font;

private:
    struct FloatingText {
        FixedText32 text;
        float lifeLeft;
        float lifeTime;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Color32 fontColor;
    };

    void OnCreate() override;
    void OnLateFrame() override;
    void OnTeardown() override;

    /// Returns the part of `room` that it filled.
    std::span<MeshVertex> BuildMeshCPU(const FloatingText& text, std::span<MeshVertex> room) const;

    std::vector<FloatingText> m_allTextObject;
    Ref<GOU_BatchQuadRenderer> m_quads;
    int32_t m_curQuadCount = 0;
};

} // namespace GOUtility
