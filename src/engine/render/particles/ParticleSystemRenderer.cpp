/*
 * Turns a system's particles into geometry. Each one gets a picture, which is a texture and a part
 * of it, and a pose, which carries a unit shape to the particle's place in the world. Draw sends
 * these to a draw list as quads or mesh copies, while BuildQuads hands out finished quads to a
 * caller that brings its own axes.
 */
#include "engine/render/particles/ParticleSystemRenderer.h"

#include "engine/core/types/Register.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr Rect kUnitSquare(-0.5f, -0.5f, 1, 1);
constexpr int32_t kMostTilesASide = 256;

struct Picture {
    Ref<Texture> texture;
    Rect uv{0, 0, 1, 1};
};

Picture PictureOf(const Particle& particle, const ParticleSheet& sheet)
{
    if (!sheet.enabled) {
        return {};
    }
    if (!sheet.sprites.empty()) {
        const int32_t frame = particle.CurrentFrame(sheet, static_cast<int32_t>(sheet.sprites.size()));
        const Ref<Sprite> sprite = sheet.sprites[static_cast<size_t>(frame)];
        return sprite ? Picture{sprite->texture(), sprite->uvRect()} : Picture{};
    }
    // At least 1, as both are divided by; at most 256, so that their product stays far from
    // overflow.
    const int32_t columns = Math::Clamp(sheet.numTilesX, 1, kMostTilesASide);
    const int32_t rows = Math::Clamp(sheet.numTilesY, 1, kMostTilesASide);
    const int32_t frame = particle.CurrentFrame(sheet, columns * rows);
    const Vector2 size(1 / static_cast<float>(columns), 1 / static_cast<float>(rows));
    // Frames count from the left and from the highest v downwards. With 4 columns and 2 rows,
    // frame 5 is column 1 of row 0, so its uv starts at (0.25, 0) and measures (0.25, 0.5).
    return {nullptr, {Scale(Vector2(Vector2Int(frame % columns, rows - 1 - frame / columns)), size), size}};
}

void AddMeshParticle(DrawList& list, const DrawState& state, const Mesh& mesh, const Matrix4x4& pose, Rect uv,
                     Color color)
{
    const size_t first = list.vertices().size();
    list.AddTriangles(state, mesh.vertices(), mesh.DrawableIndices(0), pose);
    // Only the vertices just added, fetched anew as the list has grown. The mesh's own colours are
    // tinted, and its uv is squeezed into the picture: 0.5 in a part from 0.25 to 0.5 becomes
    // 0.375.
    for (Vertex& vertex : list.vertices().subspan(first)) {
        vertex.color = Color(vertex.color) * color;
        vertex.uv = uv.position() + Scale(vertex.uv, uv.size());
    }
}

} // namespace

/// What all the particles of a pass share.
struct ParticleSystemRenderer::Stage {
    // A reference, so a Stage must not outlive the system it was made from.
    const ParticleModules& modules;
    Matrix4x4 toWorld;
    float scale;
    Vector3 right;
    Vector3 up;
};

ENGINE_REGISTER(ParticleSystemRenderer)
{
    type.Field("renderMode", &ParticleSystemRenderer::renderMode);
    type.Field("alignToObject", &ParticleSystemRenderer::alignToObject);
    type.Field("lengthScale", &ParticleSystemRenderer::lengthScale);
    type.Field("velocityScale", &ParticleSystemRenderer::velocityScale);
    type.Field("pivot", &ParticleSystemRenderer::pivot);
    type.Field("mesh", &ParticleSystemRenderer::mesh).Optional();
}

ParticleSystemRenderer::Stage ParticleSystemRenderer::MakeStage(const ParticleSystem& system, Vector3 right,
                                                                Vector3 up) const
{
    const Matrix4x4& object = transform()->localToWorld();
    const bool turned = alignToObject && renderMode != ParticleRenderMode::Stretch;
    // World particles have their places in the world already, but their size still follows the
    // object. Its Y scale serves for all axes: a scale of (1, 2, 1) doubles the width too.
    return {.modules = system,
            .toWorld = system.main.simulationSpace == ParticleSpace::World ? Matrix4x4() : object,
            .scale = Length(object.columns[1].xyz()),
            .right = turned ? Normalized(object.columns[0].xyz()) : right,
            .up = turned ? Normalized(object.columns[1].xyz()) : up};
}

Matrix4x4 ParticleSystemRenderer::PoseOf(const Particle& particle, const Stage& stage) const
{
    Vector2 size = particle.CurrentSize(stage.modules) * stage.scale;
    // The quad's upward direction in the plane of right and up, turned counterclockwise: at 90
    // degrees it is (-1, 0), to the left.
    Vector2 top(-std::sin(particle.rotation * Math::kDegToRad), std::cos(particle.rotation * Math::kDegToRad));
    if (renderMode == ParticleRenderMode::Stretch) {
        const Vector3 velocity = stage.toWorld.MultiplyVector(particle.totalVelocity);
        // Only the motion seen in that plane counts. A particle that heads straight for the viewer
        // has none, and keeps its rotation. With size 0.5, lengthScale 2, a seen speed of 3 and
        // velocityScale 0.1, the length is 0.5 * 2 + 3 * 0.1 = 1.3.
        const Vector2 seen(Dot(velocity, stage.right), Dot(velocity, stage.up));
        top = Length(seen) > kVectorEpsilon ? Normalized(seen) : top;
        size.y = size.y * lengthScale + Length(seen) * velocityScale;
    }
    const Vector3 x = (stage.right * top.y - stage.up * top.x) * size.x;
    const Vector3 y = (stage.right * top.x + stage.up * top.y) * size.y;
    const Vector3 z = Cross(stage.right, stage.up) * size.x;
    // x and y already hold the size, so a pivot of 0.5 shifts by half the particle, stretch
    // included.
    const Vector3 center = stage.toWorld.MultiplyPoint(particle.position) + x * pivot.x + y * pivot.y;
    return {{Vector4(x, 0), Vector4(y, 0), Vector4(z, 0), Vector4(center, 1)}};
}

std::optional<Bounds> ParticleSystemRenderer::ContentBounds() const
{
    const Ref<ParticleSystem> system = GetComponent<ParticleSystem>();
    if (!system || system->particles().empty()) {
        return std::nullopt;
    }
    const bool meshes = renderMode == ParticleRenderMode::Mesh && mesh;
    const Bounds shape = meshes ? mesh->bounds() : Bounds({}, Vector3::One());
    // No view is given here, so the world's axes stand in for a camera's.
    const Stage stage = MakeStage(*system, Vector3::Right(), Vector3::Up());
    // Starts from the first particle and not from an empty box, which would draw the origin in.
    Bounds all = Transformed(shape, PoseOf(system->particles().front(), stage));
    for (const Particle& particle : system->particles().subspan(1)) {
        all.Encapsulate(Transformed(shape, PoseOf(particle, stage)));
    }
    return all;
}

std::optional<SortKey> ParticleSystemRenderer::Place(const DrawView& view)
{
    // BuildQuads does not heed this flag, so whoever draws the particles instead can still fetch
    // them.
    return m_drawnElsewhere ? std::nullopt : Renderer::Place(view);
}

void ParticleSystemRenderer::BuildQuads(std::vector<ParticleQuad>& quads, Vector3 right, Vector3 up) const
{
    const Ref<ParticleSystem> system = GetComponent<ParticleSystem>();
    if (!system || renderMode == ParticleRenderMode::Mesh) {
        return;
    }
    const Stage stage = MakeStage(*system, right, up);
    for (const Particle& particle : system->particles()) {
        const Picture picture = PictureOf(particle, system->textureSheetAnimation);
        const Matrix4x4 pose = PoseOf(particle, stage);
        Quad quad = MakeQuad(kUnitSquare, picture.uv, particle.CurrentColor(*system));
        for (Vertex& corner : quad) {
            // Moved into the world here, whereas Draw passes the pose along with the quad.
            corner.position = pose.MultiplyPoint(corner.position);
        }
        quads.push_back({picture.texture, quad});
    }
}

void ParticleSystemRenderer::Draw(DrawList& list, const DrawView& view)
{
    const Ref<ParticleSystem> system = GetComponent<ParticleSystem>();
    if (!system) {
        return;
    }
    const Stage stage = MakeStage(*system, view.right, view.up);
    for (const Particle& particle : system->particles()) {
        const Picture picture = PictureOf(particle, system->textureSheetAnimation);
        const Color color = particle.CurrentColor(*system);
        // In mesh mode without a mesh, nothing is drawn.
        if (renderMode != ParticleRenderMode::Mesh) {
            list.AddQuads(MakeState(picture.texture), MakeQuad(kUnitSquare, picture.uv, color),
                          PoseOf(particle, stage));
        } else if (mesh) {
            AddMeshParticle(list, MakeState(picture.texture), *mesh, PoseOf(particle, stage), picture.uv, color);
        }
    }
}

} // namespace Engine
