#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityWorld.h"
#include "engine/entities/EntityWorlds.h"
#include "kit/base/logging/UDebug.h"
#include "sprites/texts/TextSystems.h"

namespace GOUtility {

namespace {

/// Room made with the first text for as many as a crowd's hits show at once, so that their list does not grow in a
/// battle: each lasts a second.
constexpr size_t kTextsAtOnce = 512;

/// In a crowd's busiest second, up to nine tenths of it shows a number at once, of three glyphs on average: half the
/// room made for a crowd, which is a power of two a quarter over it, covers the texts, and two and a half glyphs for
/// each of those the glyphs, whose mesh takes its room by powers of two.
constexpr size_t kCrowdPerText = 2;
constexpr size_t kHalfQuadsPerText = 5;

/// Different texts that the cache holds at once without the heap: a battle's numbers, each kept for some seconds
/// after its last showing.
constexpr int32_t kTextsCached = 256;

/// What `AddText` makes a text of.
Engine::ComponentSet TextComponents()
{
    return Engine::ComponentTypes::SetOf<TextData, TextQuads, MaxLifeTimeData, NormalizedLifeTimeData, BaseColorData,
                                         TextPlacement>();
}

} // namespace

ENGINE_REGISTER(GOU_EntityFlutteringTextRenderer)
{
    type.Field("m_fonts", &GOU_EntityFlutteringTextRenderer::m_fonts);
}

GOU_EntityFlutteringTextRenderer::GOU_EntityFlutteringTextRenderer()
    : GOU_BatchQuadRenderer({"<EntityFlutteringTextMesh>", "[EntityFlutteringTextMeshRenderer]"}),
      m_textsAtOnce(kTextsAtOnce)
{}

Ref<Material> GOU_EntityFlutteringTextRenderer::fontMaterial() const
{
    return !m_fonts.empty() && m_fonts.front() ? m_fonts.front()->material() : nullptr;
}

void GOU_EntityFlutteringTextRenderer::Warmup()
{
    if (!isAwake()) {
        return;
    }
    std::erase_if(m_fonts, [](Ref<BitmapFont> font) { return !font; });
    BuildTextMeshSystem& builder = Join();
    for (const Ref<BitmapFont> font : m_fonts) {
        builder.GetOrCreateFontData(font);
    }
    MakeRoom();
    UDebug::Ensure(m_fonts.size() == 1, "_UNIQUE_FONT is on!");
}

void GOU_EntityFlutteringTextRenderer::MakeRoomForACrowd(int32_t crowd)
{
    m_textsAtOnce = std::max(kTextsAtOnce, static_cast<size_t>(std::max(crowd, 0)) / kCrowdPerText);
    m_quadsAhead = m_textsAtOnce * kHalfQuadsPerText / 2;
    if (isAwake()) {
        MakeRoom();
    }
}

void GOU_EntityFlutteringTextRenderer::MakeRoom()
{
    // The first mesh and its renderer are made now rather than at the first hit, and hidden until texts arrive.
    if (DrawingMeshRendererGroup* group = GetGroup(fontMaterial())) {
        group->ReserveQuadsInMeshes(static_cast<int32_t>(m_quadsAhead));
        Upload();
        group->Reset();
    }
    // So is the texts' table, with its room: the first hits of a battle made it and its room in their frame.
    if (const Shared<EntityWorld> world = m_world.Lock()) {
        world->MakeAhead(TextComponents(), m_textsAtOnce);
    }
    TextBytesCache::MakeRoom(kTextsCached);
}

bool GOU_EntityFlutteringTextRenderer::AddText(const FixedText32& text, Vector3 position, float lifeTime, Color color,
                                               float scale)
{
    const Shared<EntityWorld> world = m_world.Lock();
    if (m_fonts.empty() || text.view().empty() || !world || world->IsDisposed()) {
        return false;
    }
    const BaseColorData baseColor{Approximately(color, Color::Clear()) ? Color::White() : color};
    const Engine::Entity added = world->Create(TextData{text}, TextQuads(), MaxLifeTimeData{lifeTime},
                                               NormalizedLifeTimeData(), baseColor, TextPlacement{position, scale});
    // Where the warm-up made no room, as for a world that came after it.
    world->ReserveLike(added, m_textsAtOnce);
    return true;
}

void GOU_EntityFlutteringTextRenderer::OnCreate()
{
    Join();
}

void GOU_EntityFlutteringTextRenderer::OnTeardown()
{
    Leave();
    Super::OnTeardown();
}

BuildTextMeshSystem& GOU_EntityFlutteringTextRenderer::Join()
{
    EntityWorlds& worlds = Service<EntityWorlds>();
    const Shared<EntityWorld> world = worlds.defaultWorld() ? worlds.defaultWorld() : worlds.Create("Default World");
    if (world != m_world.Lock()) {
        Leave();
        m_world = world;
    }
    world->simulation().Add<BuildTextMeshSystem, UpdateNormalizedLifeTimeSystem>();
    world->presentation().Add<UpdateTextMeshSystem>();
    BuildTextMeshSystem& builder = world->System<BuildTextMeshSystem>();
    builder.Register(this);
    return builder;
}

void GOU_EntityFlutteringTextRenderer::Leave()
{
    const Shared<EntityWorld> world = std::exchange(m_world, nullptr).Lock();
    BuildTextMeshSystem* builder = world && !world->IsDisposed() ? world->FindSystem<BuildTextMeshSystem>() : nullptr;
    if (builder) {
        builder->Unregister(this);
    } else if (world) {
        TextBytesCache::Clear();
    }
}

} // namespace GOUtility
