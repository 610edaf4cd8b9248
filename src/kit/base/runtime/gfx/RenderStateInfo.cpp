/*
 * Copies the state of renderers, colliders, particle systems, trails and skinned meshes from
 * engine objects into plain records. The particle and trail records take their level from the
 * hierarchy path through ParseLOD, which tries the names on it from the top down. The skinned mesh
 * record also acts on the engine: it enables one of its two renderers and disables the other, and
 * it can be cloned or written out.
 */
#include "kit/base/runtime/gfx/RenderStateInfo.h"

#include "engine/entities/Authoring2D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "kit/base/data/BinSerializer.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"

#include <charconv>
#include <ranges>

namespace OrvenKit::Gfx {

void RendererInfo::Init(Ref<Renderer> r)
{
    if (!r) {
        *this = {};
        return;
    }
    renderer = r;
    _enabled = r->enabled() ? 1 : 0;
    layer = r->sceneObject()->layer();
}

void ColliderInfo::Init(Ref<Shape2D> c)
{
    if (!c) {
        *this = {};
        return;
    }
    collider = c;
    enabled = c->enabled();
    layer = c->sceneObject()->layer();
}

namespace VFXInfo_Utils {

namespace {

std::string_view Trimmed(std::string_view text)
{
    // A name of nothing but white space ends here, since substr throws when it is given npos as
    // its start.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // Both positions are inclusive, hence the + 1: for " ab " they are 1 and 2, which gives a
    // length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// The number after the first "level_" that has digits after it. Digits too many for a 32-bit number name no level, and
/// the part is passed over.
std::optional<int32_t> LevelIn(std::string_view part)
{
    constexpr std::string_view kMarker = "level_";
    // The search goes on one character after a marker without digits, so "level_x_level_2" still
    // gives 2.
    for (size_t at = part.find(kMarker); at != std::string_view::npos; at = part.find(kMarker, at + 1)) {
        const std::string_view digits = part.substr(at + kMarker.size());
        // This also refuses a minus sign, which from_chars would accept for a signed value.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
            continue;
        }
        int32_t value = 0;
        // Parsing stops at the first character that is not a digit, so "level_2_glow" gives 2.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool ParseLOD(Ref<Transform> cur, Ref<Transform> root, int32_t& lod)
{
    // Set before the first return, because the overload without the out parameter ignores the
    // result and relies on finding 1 here.
    lod = 1;
    const std::string path = EngineUtils::GetHierarchyPathFrom(cur, root);
    if (cur == root || path.empty()) {
        return false;
    }
    for (const auto part : std::views::split(std::string_view(path), '/')) {
        if (const auto level = LevelIn(Trimmed(std::string_view(part.begin(), part.end())))) {
            // The first name with a level ends the search, so "level_2/level_3" gives 2. Levels
            // out of range are pulled in: 0 becomes 1 and 7 becomes 3.
            lod = std::clamp(*level, 1, 3);
            return true;
        }
    }
    return false;
}

int32_t ParseLOD(Ref<Transform> cur, Ref<Transform> root)
{
    int32_t lod = 1;
    ParseLOD(cur, root, lod);
    return lod;
}

} // namespace VFXInfo_Utils

void VFXInfo_PS::Init(int32_t at, Ref<ParticleSystem> ps, Ref<Transform> root)
{
    // Narrowed to 16 bits, so a position keeps its value only up to 32767.
    index = static_cast<int16_t>(at);
    SetLOD(VFXInfo_Utils::ParseLOD(ps->transform(), root));
    maxParticle = ps->main.maxParticles;
}

void VFXInfo_TR::Init(int32_t at, Ref<TrailRenderer> tr, Ref<Transform> root)
{
    index = static_cast<int16_t>(at);
    SetLOD(VFXInfo_Utils::ParseLOD(tr->transform(), root));
    startWidth = tr->startWidth;
    endWidth = tr->endWidth;
    time = tr->time;
}

SkinnedMeshInfo SkinnedMeshInfo::Clone() const
{
    SkinnedMeshInfo copy;
    copy.bonePaletteSize = bonePaletteSize;
    copy.boneNum = boneNum;
    copy.maxPaletteSize = maxPaletteSize;
    copy.maxVertexInfluences = maxVertexInfluences;
    copy.skinnedMeshRenderer = skinnedMeshRenderer;
    copy.staticMeshRenderer = staticMeshRenderer;
    if (bones && !bones->empty()) {
        // Sized at once so that each table keeps its index; one without ids leaves a blank entry
        // in its place.
        std::vector<SkinnedMeshBones>& tables = copy.bones.emplace(bones->size());
        for (size_t i = 0; i < bones->size(); ++i) {
            if (const std::optional<Bytes>& ids = (*bones)[i].boneIds; ids && !ids->empty()) {
                tables[i].boneIds = *ids;
            }
        }
    }
    return copy;
}

void SkinnedMeshInfo::Save(FastBinaryWriter& writer) const
{
    try {
        writer.Write(bonePaletteSize);
        writer.Write(boneNum);
        writer.Write(maxPaletteSize);
        writer.Write(maxVertexInfluences);
        // No list and an empty list are both written as 0, so a reader cannot tell them apart.
        writer.Write(bones ? static_cast<int32_t>(bones->size()) : 0);
        if (!bones) {
            return;
        }
        for (const SkinnedMeshBones& table : *bones) {
            if (!table.boneIds) {
                // Caught below in this method, so it never reaches the caller. With three tables
                // and the second without ids, the count 3 and the first table are already written.
                throw std::invalid_argument("a bone table without ids");
            }
            BinSerializer::Write_Bytes(writer, *table.boneIds);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

bool SkinnedMeshInfo::EnableSMesh(bool enable)
{
    if (enable && skinnedMeshRenderer && staticMeshRenderer) {
        skinnedMeshRenderer->SetEnabled(false);
        staticMeshRenderer->SetEnabled(true);
        enabled = true;
        return true;
    }
    // Reached for a switch back and also for a static form that cannot be had, so a refused
    // request still leaves the skinned form showing.
    enabled = false;
    if (skinnedMeshRenderer) {
        skinnedMeshRenderer->SetEnabled(true);
    }
    if (staticMeshRenderer) {
        staticMeshRenderer->SetEnabled(false);
    }
    return !enable;
}

} // namespace OrvenKit::Gfx
