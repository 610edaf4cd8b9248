/*
 * Shows a named atlas image through a renderer's property block, and plays timed lists of such
 * images. A request changes just the wanted id or group; the late frame, or an immediate request,
 * then builds the image list if needed and applies the image when the wanted id differs from the
 * one last applied. The looping component holds no renderer of its own: it counts milliseconds per
 * frame entry and sends ids to the image component. Lookups are binary searches, so the image
 * table has to stay sorted by name.
 */
#include "objects/materials/GOU_TexUVAnimation.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/render/textures/Texture.h"
#include "kit/base/runtime/time/Clock.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_TexUVAnimation::TexUV)
{
    type.Field("atlasIndex", &GOU_TexUVAnimation::TexUV::atlasIndex);
    type.Field("name", &GOU_TexUVAnimation::TexUV::name);
    type.Field("uvBounds", &GOU_TexUVAnimation::TexUV::uvBounds);
    type.Field("uvST", &GOU_TexUVAnimation::TexUV::uvST);
}

ENGINE_REGISTER(GOU_TexUVAnimation)
{
    type.Field("m_atlas", &GOU_TexUVAnimation::m_atlas);
    type.Field("m_texUVs", &GOU_TexUVAnimation::m_texUVs);
    type.Field("m_renderer", &GOU_TexUVAnimation::m_renderer);
    type.Field("m_imagePrefix", &GOU_TexUVAnimation::m_imagePrefix);
    type.Field("m_imageGroup", &GOU_TexUVAnimation::m_imageGroup);
    type.Field("m_imageId", &GOU_TexUVAnimation::m_imageId);
    type.Method("SetImageId", &GOU_TexUVAnimation::SetImageId);
    type.Method("SetImageGroup", &GOU_TexUVAnimation::SetImageGroup);
    type.Method("OnImageIndexChanged", &GOU_TexUVAnimation::OnImageIndexChanged);
    type.Property("curActiveImageId", &GOU_TexUVAnimation::curActiveImageId);
    type.Property("defaultImageId", &GOU_TexUVAnimation::defaultImageId);
}

ENGINE_REGISTER(GOA_LoopSimpleTexUVAnimation::Frame)
{
    type.Field("imageId", &GOA_LoopSimpleTexUVAnimation::Frame::imageId);
    type.Field("randomDurationRange", &GOA_LoopSimpleTexUVAnimation::Frame::randomDurationRange);
}

ENGINE_REGISTER(GOA_LoopSimpleTexUVAnimation)
{
    type.Field("m_texUVOwner", &GOA_LoopSimpleTexUVAnimation::m_texUVOwner);
    type.Field("m_frames", &GOA_LoopSimpleTexUVAnimation::m_frames);
    type.Property("curFrameImage", &GOA_LoopSimpleTexUVAnimation::curFrameImage);
    type.Method("SkipToFrame", &GOA_LoopSimpleTexUVAnimation::SkipToFrame);
}

namespace {

struct ShaderIds {
    PropertyId mainTex = PropertyIdOf("_MainTex");
    PropertyId mainTexST = PropertyIdOf("_MainTex_ST");
    PropertyId uvBounds = PropertyIdOf("_MainTex_UVBounds");
};

const ShaderIds& Ids()
{
    static const ShaderIds ids;
    return ids;
}

/// The first '_' or '-' past the start.
size_t FirstSeparator(std::string_view name)
{
    // npos is the largest size_t, so the minimum picks whichever separator exists and stays npos
    // when neither does.
    return std::min(name.find(GOU_TexUVAnimation::PrefixSpliter, 1), name.find(GOU_TexUVAnimation::GroupSpliter, 1));
}

} // namespace

// Names.

std::string GOU_TexUVAnimation::ToUniqueNamePrefix(std::string_view name)
{
    if (name.find(PrefixSpliter, 1) == std::string_view::npos) {
        return {};
    }
    // Both "door_01" and "door-red_01" give "door", so group variants share the prefix of their
    // plain image; "door-red" has no '_' and has already returned empty.
    return std::string(name.substr(0, std::min(name.find(PrefixSpliter), name.find(GroupSpliter, 1))));
}

// Text after the digits is ignored: "door_12b" gives 12. "door_b" fails with the number set to 0,
// and "door_" fails without touching it. Since the first '_' counts, "a_b_3" fails as well.
bool GOU_TexUVAnimation::TryParseSuffixNumber(std::string_view name, int64_t& number)
{
    const size_t at = name.find(PrefixSpliter);
    if (at == std::string_view::npos || at + 1 >= name.size()) {
        return false;
    }
    number = 0;
    size_t i = at + 1;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        // A run too long for 64 bits wraps rather than overflows.
        number = static_cast<int64_t>(static_cast<uint64_t>(number) * 10U + static_cast<uint64_t>(name[i] - '0'));
    }
    return i > at + 1;
}

// One entry without a number turns the whole list to text order, where "a_10" comes before "a_2";
// by number "a_2" comes first. The key only chooses the text the number is read from, and the text
// order ignores it.
bool GOU_TexUVAnimation::SortStringListWithNumberSuffix(std::vector<std::string>& list,
                                                        const std::function<std::string_view(const std::string&)>& key)
{
    std::vector<std::pair<int64_t, std::string>> numbered;
    for (const std::string& entry : list) {
        int64_t number = 0;
        if (!TryParseSuffixNumber(key ? key(entry) : std::string_view(entry), number)) {
            std::ranges::sort(list);
            return false;
        }
        // Copied rather than moved, because a later entry may still fail and the text sort then
        // needs the list intact.
        numbered.emplace_back(number, entry);
    }
    // Stable, so entries with equal numbers, such as "a_1" and "b_01", keep the order they came
    // in.
    std::ranges::stable_sort(numbered, {}, &std::pair<int64_t, std::string>::first);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i] = std::move(numbered[i].second);
    }
    return true;
}

std::optional<GOU_TexUVAnimation::TexUV> GOU_TexUVAnimation::TryGetTexUV(const std::vector<TexUV>& table,
                                                                         std::string_view name)
{
    const auto found =
        std::ranges::lower_bound(table, name, {}, [](const TexUV& uv) { return std::string_view(uv.name); });
    // The search yields the first name not less than the wanted one, which may be a different
    // name, so equality has to be checked.
    if (found == table.end() || found->name != name) {
        return std::nullopt;
    }
    return *found;
}

// A group already in the id is replaced, not added to: "door-red_01" in "blue" becomes
// "door-blue_01". Without a '_' there is no suffix to carry over, so "door" in "red" becomes
// "door-red".
std::string GOU_TexUVAnimation::GroupedName(std::string_view id, std::string_view group)
{
    const size_t stem = FirstSeparator(id);
    const size_t suffix = id.find(PrefixSpliter);
    std::string name(id.substr(0, stem));
    name += GroupSpliter;
    name += group;
    if (suffix != std::string_view::npos) {
        name += id.substr(suffix);
    }
    return name;
}

// Requests.

void GOU_TexUVAnimation::SetImageId(std::string id, bool immediately)
{
    // An empty id is ignored, so it cannot be used to clear the image.
    if (id.empty()) {
        return;
    }
    m_imageId = std::move(id);
    if (immediately) {
        // The list comes first, because building it may replace an id it does not contain, and
        // UpdateRenderer must see the final one.
        CacheTexUVs();
        UpdateRenderer();
    }
}

void GOU_TexUVAnimation::SetImageGroup(std::string group, bool immediately)
{
    if (group != m_imageGroup) {
        m_imageGroup = std::move(group);
        // Forgetting the applied id makes UpdateRenderer look up the same image again under the
        // new group. Until it does, curActiveImageId() is empty.
        m_curImageId.clear();
    }
    if (immediately) {
        CacheTexUVs();
        UpdateRenderer();
    }
}

void GOU_TexUVAnimation::OnImageIndexChanged(int32_t index)
{
    // The index refers to the filtered and sorted m_imageList, which is empty before the first
    // CacheTexUVs; until then every index is ignored.
    if (index >= 0 && index < static_cast<int32_t>(m_imageList.size())) {
        m_imageIndex = index;
        m_imageId = m_imageList[static_cast<size_t>(index)];
    }
}

int64_t GOU_TexUVAnimation::GetLastImageUpdatedElapsedMS() const
{
    // Counts from the last Apply. Before the first one the stored time is 0, so the result is the
    // whole tick count.
    return OrvenKit::Utils::GetSystemTicksMS64() - m_lastImageUpdatedRealTimestampMS;
}

// Applying.

void GOU_TexUVAnimation::OnFirstFrame()
{
    if (!m_renderer) {
        m_renderer = GetComponent<Renderer>();
    }
}

void GOU_TexUVAnimation::OnLateFrame()
{
    CacheTexUVs();
    UpdateRenderer();
}

void GOU_TexUVAnimation::CacheTexUVs()
{
    if (m_texUVs.empty()) {
        m_imageList.clear();
        return;
    }
    // A filled list is kept as it is, so a new m_imagePrefix has no effect until the list has been
    // emptied, which happens here when the table is empty.
    if (!m_imageList.empty()) {
        return;
    }
    for (const TexUV& uv : m_texUVs) {
        if (m_imagePrefix.empty() || ToUniqueNamePrefix(uv.name) == m_imagePrefix) {
            m_imageList.push_back(uv.name);
        }
    }
    SortStringListWithNumberSuffix(m_imageList);
    const auto found = std::ranges::find(m_imageList, m_imageId);
    // When the prefix matches no image the wanted id is dropped, and the list is tried again on
    // the next call.
    if (m_imageList.empty()) {
        m_imageIndex = 0;
        m_imageId.clear();
    } else if (!m_imageId.empty() && found != m_imageList.end()) {
        m_imageIndex = static_cast<int32_t>(found - m_imageList.begin());
    } else {
        // An id that is empty or not in the list falls back to the first image in sorted order.
        // This check runs only when the list is built, not on later requests.
        m_imageIndex = 0;
        m_imageId = m_imageList.front();
    }
}

void GOU_TexUVAnimation::UpdateRenderer(bool force)
{
    if (!force && (m_imageId.empty() || (!m_curImageId.empty() && m_imageId == m_curImageId))) {
        return;
    }
    // Recorded before the lookup, so a name missing from the table is tried once instead of every
    // frame. curActiveImageId() then reports that name although nothing was applied.
    m_curImageId = m_imageId;
    std::optional<TexUV> chosen;
    if (!m_imageGroup.empty()) {
        chosen = TryGetTexUV(m_texUVs, GroupedName(m_curImageId, m_imageGroup));
    }
    // A missing variant falls back to the plain image: "door_01" in "red" tries "door-red_01"
    // first, then "door_01".
    if (!chosen) {
        chosen = TryGetTexUV(m_texUVs, m_curImageId);
    }
    if (chosen) {
        Apply(*chosen);
    }
}

void GOU_TexUVAnimation::Apply(const TexUV& texUV)
{
    // Stamped before the checks below, so the elapsed time restarts even when there is no renderer
    // or atlas to draw with.
    m_lastImageUpdatedRealTimestampMS = OrvenKit::Utils::GetSystemTicksMS64();
    if (!m_renderer) {
        return;
    }
    bool readsBounds = false;
    for (const Ref<Material>& material : m_renderer->sharedMaterials()) {
        if (material && material->HasProperty(Ids().uvBounds)) {
            readsBounds = true;
            // The keyword goes on the shared material and so reaches other renderers using it,
            // while the texture and vectors below go into this renderer's block.
            if (!material->IsKeywordEnabled(ShaderKeyword_UVBounds)) {
                material->EnableKeyword(ShaderKeyword_UVBounds);
            }
        }
    }
    if (!readsBounds || m_atlas.empty()) {
        return;
    }
    m_rendererMPB = m_renderer->properties();
    const bool inAtlas = texUV.atlasIndex >= 0 && texUV.atlasIndex < static_cast<int32_t>(m_atlas.size());
    // A bad index or an empty atlas slot leaves the renderer's block as it was, so the previous
    // image stays.
    if (inAtlas && m_atlas[static_cast<size_t>(texUV.atlasIndex)]) {
        m_rendererMPB->SetTexture(Ids().mainTex, m_atlas[static_cast<size_t>(texUV.atlasIndex)]);
        m_rendererMPB->SetVector(Ids().mainTexST, texUV.uvST);
        m_rendererMPB->SetVector(Ids().uvBounds, texUV.uvBounds);
        m_renderer->properties() = *m_rendererMPB;
    }
}

// The loop.

void GOA_LoopSimpleTexUVAnimation::OnCreate()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
    if (!m_texUVOwner) {
        m_texUVOwner = GetComponent<GOU_TexUVAnimation>();
    }
}

void GOA_LoopSimpleTexUVAnimation::OnFirstFrame()
{
    m_curTimeMS = 0;
    m_curFrameIndex = 0;
    for (Frame& frame : m_frames) {
        frame.curDelayMS = -1;
    }
}

int32_t GOA_LoopSimpleTexUVAnimation::DrawDuration(const Frame& frame)
{
    const Vector2Int range = frame.randomDurationRange;
    // The default {40, 0} gives a fixed 40; {100, 250} draws a new duration each time the frame is
    // entered.
    return range.x < range.y ? Random::Cosmetic().Range(range.x, range.y) : range.x;
}

float GOA_LoopSimpleTexUVAnimation::localTimeScale() const
{
    return m_timeline.timeScale();
}

void GOA_LoopSimpleTexUVAnimation::OnFrame()
{
    if (!m_texUVOwner) {
        m_texUVOwner = GetComponent<GOU_TexUVAnimation>();
    }
    if (m_frames.empty() || !m_texUVOwner) {
        return;
    }
    const int32_t delta = OrvenKit::Utils::TimeSecToMS(m_timeline.deltaTime());
    // The step past the last entry is caught here one frame later, and this also covers a list
    // that has been shortened since.
    if (m_curFrameIndex >= static_cast<int32_t>(m_frames.size())) {
        m_curFrameIndex = 0;
        m_curTimeMS = 0;
    }
    Frame& frame = m_frames[static_cast<size_t>(m_curFrameIndex)];
    // Entering takes a frame of its own, without counting the delta. With a duration of 40 and a
    // delta of 16 the delay goes 40, 24, 8, -8; the index then moves on, and the next image is
    // requested one frame after that. The overshoot is not carried over.
    if (frame.curDelayMS < 0) {
        m_texUVOwner->SetImageId(frame.imageId);
        frame.curDelayMS = DrawDuration(frame);
    } else {
        frame.curDelayMS -= delta;
        if (frame.curDelayMS <= 0) {
            // Back to -1, so that the next round requests the image and draws a duration again.
            frame.curDelayMS = -1;
            ++m_curFrameIndex;
        }
    }
    m_curTimeMS += delta;
}

bool GOA_LoopSimpleTexUVAnimation::SkipToFrame(std::string imageId, int32_t delayMS)
{
    if (m_frames.empty()) {
        return false;
    }
    if (m_curFrameIndex >= 0 && m_curFrameIndex < static_cast<int32_t>(m_frames.size())) {
        // The frame being left has to be entered afresh when the loop returns to it. This happens
        // before the lookup, so an unknown id returns false but still restarts the current frame.
        m_frames[static_cast<size_t>(m_curFrameIndex)].curDelayMS = -1;
    }
    const auto found = std::ranges::find(m_frames, imageId, &Frame::imageId);
    if (found == m_frames.end()) {
        return false;
    }
    m_curFrameIndex = static_cast<int32_t>(found - m_frames.begin());
    const Vector2Int range = found->randomDurationRange;
    if (delayMS > 0) {
        // A delay of 0 or more marks the frame as entered, so OnFrame counts it down without
        // requesting its image. With a range of 100 to 200, a delay of 50 becomes 100 and 300
        // becomes 200.
        found->curDelayMS = delayMS < range.x ? range.x : std::min(delayMS, range.y);
    } else if (delayMS == 0) {
        const int64_t shown = m_texUVOwner ? m_texUVOwner->GetLastImageUpdatedElapsedMS() : 0;
        // The elapsed time is in system milliseconds, so it is scaled to the object's clock: 60 ms
        // at scale 0.5 count as 30, leaving 70 of a drawn 100. A result of 0 makes the next
        // OnFrame move on.
        const auto spent = static_cast<int32_t>(static_cast<float>(shown) * localTimeScale());
        found->curDelayMS = std::max(DrawDuration(*found) - spent, 0);
    }
    return true;
}

const GOA_LoopSimpleTexUVAnimation::Frame* GOA_LoopSimpleTexUVAnimation::GetFrameInfo(std::string_view imageId) const
{
    const auto found = std::ranges::find(m_frames, imageId, &Frame::imageId);
    // Points into m_frames, so it is valid only until that vector is changed. With duplicate ids
    // the first frame is returned.
    return found == m_frames.end() ? nullptr : &*found;
}

std::string GOA_LoopSimpleTexUVAnimation::curFrameImage() const
{
    const bool valid = m_curFrameIndex >= 0 && m_curFrameIndex < static_cast<int32_t>(m_frames.size());
    // Between frames the current entry is not entered yet, so the answer is what the image
    // component last applied.
    if (valid && m_frames[static_cast<size_t>(m_curFrameIndex)].curDelayMS >= 0) {
        return m_frames[static_cast<size_t>(m_curFrameIndex)].imageId;
    }
    return m_texUVOwner ? m_texUVOwner->curActiveImageId() : std::string();
}

} // namespace GOUtility
