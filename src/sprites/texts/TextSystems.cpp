/*
 * Takes a floating text from a string to quads in the renderers' meshes. The text is laid out
 * once, aged by the frame time at each update, then copied, moved and faded into the mesh of each
 * registered renderer. The systems meet in the entities' components and in the list of renderers,
 * which the build system keeps and the mesh system looks up. Nothing is laid out before a font
 * with glyphs arrives, and the last renderer to leave takes texts, systems and cache along.
 */
#include "sprites/texts/TextSystems.h"

#include "engine/entities/EntityQuery.h"
#include "engine/entities/EntityWorld.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "sprites/quads/Quads.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"

namespace GOUtility {

namespace {

/// 1 at the start, 1.5 after an eighth, 0.875 after three eighths, and 1 at the end.
float easeOutElastic(float t)
{
    // The sine makes two whole turns while its swing halves every eighth, so it is zero at both
    // ends.
    return 1 + std::sin(t * 4 * Math::kPi) * std::exp2(-8 * t);
}

void Animate(const TextQuads& quads, Vector3 anchor, float life, std::span<MeshVertex> target)
{
    constexpr float kRise = 0.4F;
    // Ageing does not stop at 0, so a last life of -0.02 is drawn as 0.
    const float left = life < 1 ? std::max(life, 0.0F) : 1;
    const float leftSquared = left * left;
    const float leftToTheFourth = leftSquared * leftSquared;
    // The climb comes early: at half its life a text has risen 0.4 * (1 - 0.5^8), about 0.398.
    const Vector3 centre = anchor + Vector3(0, kRise * (1 - leftToTheFourth * leftToTheFourth), 0);
    const float pop = easeOutElastic(1 - left);
    const uint8_t alpha = ToColorByte(left);

    // The vertices are copied, so that the laid-out quads serve the next renderer and the next
    // frame unscaled.
    std::ranges::transform(quads.view(), target.begin(), [&](MeshVertex vertex) {
        vertex.position = centre + vertex.position * pop;
        vertex.color.a = alpha;
        return vertex;
    });
}

} // namespace

void BuildTextMeshSystem::GetOrCreateFontData(Ref<BitmapFont> font)
{
    if (!m_font && font && !font->glyphs().empty()) {
        m_font.emplace(*font);
    }
}

void BuildTextMeshSystem::Register(Ref<GOU_EntityFlutteringTextRenderer> owner)
{
    if (std::ranges::find(m_owners, owner) == m_owners.end()) {
        m_owners.push_back(owner);
    }
}

void BuildTextMeshSystem::Unregister(Ref<GOU_EntityFlutteringTextRenderer> owner)
{
    // An owner that was not registered must not bring the rest down, even when the list is empty.
    if (std::erase(m_owners, owner) == 0 || !m_owners.empty()) {
        return;
    }
    // Without the systems the texts would never age, and the next renderer would show them again.
    world().Query<TextData>().ForEach([this](Entity text) { world().commands().Destroy(text); });
    // Taken before this system is destroyed, since no member may be used after that.
    EntityWorld& texts = world();
    texts.DestroySystem<BuildTextMeshSystem>();
    texts.DestroySystem<UpdateNormalizedLifeTimeSystem>();
    texts.DestroySystem<UpdateTextMeshSystem>();
    TextBytesCache::Clear();
}

void BuildTextMeshSystem::OnUpdate()
{
    // Before the font check, so that the cache is swept without a font too.
    TextBytesCache::Sweep();
    if (!m_font) {
        return;
    }
    world().Query<>().ParallelForEach([this](TextData& text, const BaseColorData& color, TextQuads& quads) {
        if (!std::exchange(text.isBuilt, true)) {
            quads = m_font->Layout(text.Value.view(), color.Value);
        }
    });
}

void BuildTextMeshSystem::OnDestroy()
{
    TextBytesCache::Sweep(DataCacheSweepLevel::ForceCollect);
}

void UpdateNormalizedLifeTimeSystem::OnUpdate()
{
    world().Query<>().ForEach(
        [this, dt = deltaTime()](Entity text, NormalizedLifeTimeData& life, MaxLifeTimeData total) {
            // A text without a life goes at once: dividing by it would leave one that never ends.
            if (life.Value > 0 && total.Value > 0) {
                // With a total of 2 and a dt of 0.5, a life of 1 becomes 0.75.
                life.Value = (life.Value * total.Value - dt) / total.Value;
            } else {
                world().commands().Destroy(text);
            }
        });
}

void UpdateTextMeshSystem::OnUpdate()
{
    const auto* builder = world().FindSystem<BuildTextMeshSystem>();
    for (const auto owner : builder ? builder->owners() : std::span<const Ref<GOU_EntityFlutteringTextRenderer>>()) {
        owner->Prepare();
        DrawingMeshRendererGroup* group = owner->GetGroup(owner->fontMaterial());
        if (!group) {
            continue;
        }
        const ProfilerAPI::Sample sample("RequireMeshToAppendTrianglesFromGroup");
        world().Query<>().ForEach(
            [group](const TextQuads& quads, const TextPlacement& place, NormalizedLifeTimeData life) {
                if (quads.vertexCount > 0) {
                    Animate(quads, place.position, life.Value, group->RequireMeshToAppendQuads(quads.vertexCount));
                }
            });
        owner->Upload();
    }
}

} // namespace GOUtility
