#pragma once

#include "sprites/quads/GOU_BatchQuadRenderer.h"
#include "sprites/texts/TextBytesCache.h"

namespace Engine {
class BitmapFont;
class EntityWorld;
} // namespace Engine

namespace GOUtility {

class BuildTextMeshSystem;

/// Shows the damage numbers of a battle: hundreds at once in one draw call. Each is an entity of the default world that
/// pops, rises and fades. Set one font, call Warmup, and add texts.
class GOU_EntityFlutteringTextRenderer final : public GOU_BatchQuadRenderer {
    ENGINE_TYPE(GOU_EntityFlutteringTextRenderer, GOU_BatchQuadRenderer);

public:
    GOU_EntityFlutteringTextRenderer();

    /// Only the first is drawn with.
    const std::vector<Ref<BitmapFont>>& fonts() const { return m_fonts; }
    void SetFonts(std::vector<Ref<BitmapFont>> fonts) { m_fonts = std::move(fonts); }
    Ref<Material> fontMaterial() const;

    /// Joins the default world, which is made if there is none, and prepares the font. Call it again for each new
    /// world.
    void Warmup();

    /// Gives the texts' table and their mesh the room of what a crowd of that many shows at once in its busiest
    /// second, now and at each later warm-up, so that neither grows by steps as a battle's first hits pile up.
    void MakeRoomForACrowd(int32_t crowd);

    /// Shows up to six characters (see FontData). Transparent black means white. False, and nothing is shown, for an
    /// empty text, without a font or a world, and before the component has woken. This is a structural change.
    bool AddText(const FixedText32& text, Vector3 position, float lifeTime, Color color, float scale = 1);

private:
    void OnCreate() override;
    void OnTeardown() override;

    BuildTextMeshSystem& Join();
    void Leave();

    void MakeRoom();

    std::vector<Ref<BitmapFont>> m_fonts;
    Weak<EntityWorld> m_world;
    size_t m_textsAtOnce;
    /// A quad, the least mesh, until a crowd is told.
    size_t m_quadsAhead = 1;
};

} // namespace GOUtility
