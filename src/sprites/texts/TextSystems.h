#pragma once

#include "engine/entities/EntitySystem.h"
#include "sprites/texts/FontData.h"
#include "sprites/texts/TextBytesCache.h"

#include <optional>

namespace GOUtility {

class GOU_EntityFlutteringTextRenderer;

// The components of a floating text. It also has its TextQuads.

/// What is still to be laid out.
struct TextData {
    FixedText32 Value;
    bool isBuilt = false;
};

struct MaxLifeTimeData {
    float Value = 0;
};

/// From 1 down to 0.
struct NormalizedLifeTimeData {
    float Value = 1;
};

struct BaseColorData {
    Color32 Value;
};

/// In the space of the renderer's object. The scale is kept for callers; drawing does not apply it.
struct TextPlacement {
    Vector3 position;
    float scale = 1;
};

/// Lays each new text out, once, with the first font that was warmed up. It also knows the world's renderers.
class BuildTextMeshSystem final : public EntitySystem {
public:
    /// Does nothing for a font without glyphs.
    void GetOrCreateFontData(Ref<BitmapFont> font);

    void Register(Ref<GOU_EntityFlutteringTextRenderer> owner);

    /// With the last renderer go the texts, the three text systems with the font, and the text cache.
    void Unregister(Ref<GOU_EntityFlutteringTextRenderer> owner);

    std::span<const Ref<GOU_EntityFlutteringTextRenderer>> owners() const { return m_owners; }

private:
    void OnUpdate() override;
    /// The texts that are cached go with the world, whether or not they were shown.
    void OnDestroy() override;

    std::optional<FontData> m_font;
    std::vector<Ref<GOU_EntityFlutteringTextRenderer>> m_owners;
};

/// Ages the texts. One whose life is over is drawn once more, fully faded, and then destroyed.
class UpdateNormalizedLifeTimeSystem final : public EntitySystem {
    void OnUpdate() override;
};

/// Pops, lifts and fades the texts into each renderer's meshes.
class UpdateTextMeshSystem final : public EntitySystem {
    void OnUpdate() override;
};

} // namespace GOUtility
