/*
 * Keeps a plain list of floating texts and rebuilds their quads in every late frame. Generate only
 * appends to the list; OnLateFrame ages and raises the texts, drops the expired ones, and has
 * BuildMeshCPU lay out the rest for the batch renderer in m_quads. That renderer lives on a child
 * object made in OnCreate, so it must exist before the first late frame.
 */
#include "sprites/texts/GOU_SimpleFlutteringTextRenderer.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/RenderTexture.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "sprites/quads/Quads.h"
#include "sprites/texts/FontData.h"

namespace GOUtility {

namespace {

/// Texts beyond this many quads are left out of the frame, and go on ageing.
constexpr int32_t kMostQuads = 10000;

} // namespace

ENGINE_REGISTER(GOU_SimpleFlutteringTextRenderer)
{
    type.Field("m_font", &GOU_SimpleFlutteringTextRenderer::m_font);
}

void GOU_SimpleFlutteringTextRenderer::Generate(std::string_view text, Color32 color, int32_t pixelsPerUnit,
                                                Vector3 position, Vector3 rotation, Vector3 scale, float maxLifeTime)
{
    if (text.empty()) {
        return;
    }
    const Vector3 size = Approximately(scale, Vector3::Zero()) ? Vector3::One() : scale;
    // Glyphs are laid out in pixels, and this factor goes into the stored scale: 100 pixels per
    // unit with a scale of 2 gives 0.02. Zero or less counts as one pixel per unit.
    const float unitsPerPixel = pixelsPerUnit > 0 ? 1 / static_cast<float>(pixelsPerUnit) : 1;
    // Escapes are decoded before the cut, so one that decodes to a single character counts as one.
    // The cut must stay at MaxCharacter, because the vertex array in OnLateFrame has room for no
    // more.
    m_allTextObject.push_back({.text = std::string_view(StringUtils::DecodeEscape(text)).substr(0, MaxCharacter),
                               .lifeLeft = maxLifeTime,
                               .lifeTime = maxLifeTime,
                               .position = position,
                               .rotation = Quaternion::Euler(rotation),
                               .scale = size * unitsPerPixel,
                               .fontColor = color});
}

void GOU_SimpleFlutteringTextRenderer::GenerateMassiveRandomText(Ref<Camera> camera, int32_t count,
                                                                 std::string_view text)
{
    // With neither a given camera nor a main one, the loop below does not run.
    camera = camera ? camera : Camera::main();
    Random& random = Random::Cosmetic();
    for (int32_t i = 0; camera && i < count; ++i) {
        const Rect view = GetCameraRect(*camera);
        const Vector3 position{random.Range(view.xMin(), view.xMax()), random.Range(view.yMin(), view.yMax()), 0};
        const float size = random.Range(0.5F, 2.0F);
        // The random size also serves as the lifetime, so larger texts last longer, from half a
        // second to two seconds.
        Generate(text.empty() ? "000" : text, Color::White(), 1, position, {}, Vector3::One() * size, size);
    }
}

void GOU_SimpleFlutteringTextRenderer::Clear()
{
    m_allTextObject.clear();
    m_curQuadCount = 0;
    if (m_quads) {
        m_quads->Destory();
    }
}

std::string GOU_SimpleFlutteringTextRenderer::usedMemory() const
{
    // Counts the list's capacity rather than its length, so room kept after a burst of texts still
    // shows. The quads are those of the last late frame.
    const size_t bytes = m_allTextObject.capacity() * sizeof(FloatingText) + m_curQuadCount * sizeof(Quad);
    return StringUtils::FormatMemorySize(static_cast<int64_t>(bytes));
}

Rect GOU_SimpleFlutteringTextRenderer::GetCameraRect(const Camera& camera)
{
    const Ref<RenderTexture> target = camera.targetTexture();
    const Vector2 pixels =
        target ? Vector2(target->width(), target->height()) : Vector2(Screen::width(), Screen::height());
    // A target of 0 by 0 pixels gives NaN here, which the next line replaces with a square view.
    const float aspect = pixels.x / pixels.y;
    // The orthographic size is half the view's height: 1920 by 1080 pixels with a size of 5 give a
    // view of about 17.8 by 10 units.
    const Vector2 half = Vector2(std::isnan(aspect) ? 1 : aspect, 1) * camera.orthographicSize();
    return {camera.transform()->position().xy() - half, half * 2};
}

void GOU_SimpleFlutteringTextRenderer::OnCreate()
{
    m_quads = SceneObject::Create("<SimpleFlutteringTextRenderer>", transform())->AddComponent<GOU_BatchQuadRenderer>();
    // A mesh renderer on this object serves only to pass its sorting order to the child that
    // draws.
    if (const Ref<MeshRenderer> authored = GetComponent<MeshRenderer>()) {
        m_quads->SetSortingOrder(authored->sortingOrder());
    }
}

void GOU_SimpleFlutteringTextRenderer::OnTeardown()
{
    if (m_quads) {
        Destroy(m_quads->sceneObject());
    }
}

void GOU_SimpleFlutteringTextRenderer::OnLateFrame()
{
    const ProfilerAPI::Sample sample("SimpleFlutteringTextRenderer.LateUpdateCPU");
    for (FloatingText& text : m_allTextObject) {
        text.lifeLeft -= Time::delta();
        text.position.y += Time::delta();
    }
    // Expired texts must go before the meshes are built, since the fade divides by the lifetime. A
    // text made with a lifetime of zero or less is dropped here without being drawn.
    std::erase_if(m_allTextObject, [](const FloatingText& text) { return text.lifeLeft <= 0; });

    // This comes before the early return, so that losing the font also hides what was drawn last.
    // Ageing has been done by then and does not depend on the font.
    m_quads->Prepare();
    m_curQuadCount = 0;
    DrawingMeshRendererGroup* group =
        m_font && !m_font->glyphs().empty() ? m_quads->GetGroup(m_font->material()) : nullptr;
    if (!group) {
        return;
    }
    // One scratch array serves all texts; each is copied out before the next overwrites it. The
    // quad count is known only after building, because some characters make no quad.
    std::array<MeshVertex, 4 * MaxCharacter> room;
    for (const FloatingText& text : m_allTextObject) {
        const std::span<MeshVertex> vertices = BuildMeshCPU(text, room);
        const auto count = static_cast<int32_t>(vertices.size());
        // A text is taken whole or not at all. At 9998 quads a text of three is skipped, but a
        // later one of two still fits.
        if (m_curQuadCount + count / 4 <= kMostQuads) {
            m_curQuadCount += count / 4;
            std::ranges::copy(vertices, group->RequireMeshToAppendQuads(count).begin());
        }
    }
    // Prepare has hidden the last frame's meshes already.
    if (m_curQuadCount > 0) {
        const ProfilerAPI::Sample upload("SimpleFlutteringTextRenderer.UpdateMesh");
        m_quads->Upload();
    }
}

// Needs a font with at least one glyph, which OnLateFrame checks. Characters that the font lacks
// are skipped and take no width.
std::span<MeshVertex> GOU_SimpleFlutteringTextRenderer::BuildMeshCPU(const FloatingText& text,
                                                                     std::span<MeshVertex> room) const
{
    BitmapGlyph space = m_font->glyphs().front();
    // The space keeps the first glyph's box and advance, but its texture area shrinks to a point.
    space.uv = {space.uv.min(), {}};
    Color32 color = text.fontColor;
    // The fade replaces the alpha passed to Generate: with 0.5 s left of 2 s it is a quarter,
    // about 64 of 255.
    color.a = ToColorByte(text.lifeLeft / text.lifeTime);

    size_t count = 0;
    Vector2 pen;
    for (const char character : text.text.view()) {
        const BitmapGlyph* glyph = character == ' ' ? &space : m_font->FindGlyph(static_cast<uint8_t>(character));
        if (character == '\n') {
            pen = {0, pen.y - BoxOf(space).height};
        } else if (glyph && character != '\r') {
            WriteQuad(room.subspan(count), {pen + BoxOf(*glyph).min(), BoxOf(*glyph).size()}, glyph->uv, color);
            count += 4;
            pen.x += static_cast<float>(glyph->advance);
        }
    }
    const Vector3 centre = BoundsOf(room.first(count)).center;
    for (MeshVertex& vertex : room.first(count)) {
        // The centre is subtracted first, so the text scales and turns about its own middle. At a
        // scale of 0.02, a vertex 50 pixels from the centre ends up one unit from the position.
        vertex.position = text.position + text.rotation * Scale(text.scale, vertex.position - centre);
    }
    return room.first(count);
}

} // namespace GOUtility
