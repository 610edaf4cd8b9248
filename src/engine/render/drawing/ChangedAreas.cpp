/*
 * Finds which rectangles of the screen differ between the passes given now and those given last
 * time. Describe cuts each pass into pieces, mostly single triangles or lines, each with a key for
 * its looks and a box of pixels it may touch. Match pairs the pieces of equal key that kept their
 * order, and the boxes of those left over, old and new, are gathered into a few areas. Take leads
 * through these steps and keeps the new description for the next call; where a comparison is
 * impossible or not worthwhile, it gives nothing, which means the whole screen.
 */
#include "engine/render/drawing/ChangedAreas.h"

#include "engine/render/drawing/DrawList.h"
#include "engine/render/drawing/PictureDigest.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Engine {
namespace {

/// Rasterising and smoothing reach a pixel beyond a piece's corners at most.
constexpr float kPieceMargin = 1;
/// Areas nearer than this are drawn as one, which costs less than a pass more.
constexpr int32_t kNearAreas = 16;
/// Keeps pixels far off the screen from overflowing.
constexpr float kFarthestPixel = 1e6f;

uint64_t KeyWithVertex(uint64_t key, const Vertex& vertex)
{
    // Three whole words hold a vertex exactly, so every byte of it counts towards the key. A
    // Vertex of another size stops the build here instead of being read in part.
    static_assert(sizeof(Vertex) == 3 * sizeof(uint64_t));
    std::array<uint64_t, 3> words{};
    std::memcpy(words.data(), &vertex, sizeof(Vertex));
    for (const uint64_t word : words) {
        key = PictureDigest::Mixed(key, word);
    }
    return key;
}

int64_t PixelCount(RectInt rect)
{
    // Widened before multiplying, so that the product is worked out in 64 bits.
    return static_cast<int64_t>(rect.width) * rect.height;
}

bool IsBlank(RectInt rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

RectInt AreaOverlap(RectInt a, RectInt b)
{
    // Rectangles that do not meet give a width or height of 0, never a negative one: 0 to 10 and
    // 20 to 30 start at 20, and 10 - 20 is raised to 0.
    const int32_t left = std::max(a.x, b.x);
    const int32_t bottom = std::max(a.y, b.y);
    return {left, bottom, std::max(std::min(a.xMax(), b.xMax()) - left, 0),
            std::max(std::min(a.yMax(), b.yMax()) - bottom, 0)};
}

RectInt AreaUnion(RectInt a, RectInt b)
{
    // Covers the gap between the two as well. A blank rectangle would still stretch the result to
    // its corner, so AddChangedArea drops those beforehand.
    const int32_t left = std::min(a.x, b.x);
    const int32_t bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.xMax(), b.xMax()) - left, std::max(a.yMax(), b.yMax()) - bottom};
}

bool AreNearAreas(RectInt a, RectInt b)
{
    // Both axes must be near. A gap of 15 pixels counts as near and one of 16 does not;
    // overlapping areas are near too.
    return a.x - kNearAreas < b.xMax() && b.x - kNearAreas < a.xMax() && a.y - kNearAreas < b.yMax() &&
           b.y - kNearAreas < a.yMax();
}

/// Such a shader may put its vertices anywhere.
bool PlacesVerticesItself(const Ref<Material>& material)
{
    // No material, or one without a shader, counts as placing nothing itself.
    return material && material->shader() && !material->shader()->source().vertex.empty();
}

/// The pixels that a piece with these corners may touch, or none where that cannot be told.
class ScreenBox {
public:
    ScreenBox(const Matrix4x4& toClip, RectInt viewport) : m_toClip(toClip), m_viewport(viewport) {}

    void Add(Vector3 position)
    {
        const Vector4 clip = m_toClip * Vector4(position, 1);
        // A corner behind the eye projects to no one place.
        if (!(clip.w > 0)) {
            m_isKnown = false;
            return;
        }
        // Clip coordinates from -1 to 1 are spread over the viewport: with x at 0 and a width of
        // 1080, a quotient of 0.5 lands at 0.75 * 1080 = 810.
        const float x =
            static_cast<float>(m_viewport.x) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(m_viewport.width);
        const float y =
            static_cast<float>(m_viewport.y) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(m_viewport.height);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            m_isKnown = false;
            return;
        }
        m_low = {std::min(m_low.x, x), std::min(m_low.y, y)};
        m_high = {std::max(m_high.x, x), std::max(m_high.y, y)};
    }

    /// Within `limit`.
    RectInt Take(RectInt limit)
    {
        // Reading the box also empties it, so one ScreenBox serves all pieces of a command in
        // turn.
        const bool isKnown = std::exchange(m_isKnown, true);
        const Vector2 low = std::exchange(m_low, Vector2(kFarthestPixel, kFarthestPixel));
        const Vector2 high = std::exchange(m_high, Vector2(-kFarthestPixel, -kFarthestPixel));
        if (!isKnown) {
            // One corner without a place makes the whole piece unknown, and it is then taken to
            // cover all that it is allowed to.
            return limit;
        }
        const auto pixel = [](float at) {
            // Converting a float beyond the range of int32_t is undefined, hence the clamp first.
            return static_cast<int32_t>(std::clamp(at, -kFarthestPixel, kFarthestPixel));
        };
        // Corners from 10.3 to 20.6 give 9 to 22: the margin is added first, then the edges are
        // rounded outwards.
        const int32_t left = pixel(std::floor(low.x - kPieceMargin));
        const int32_t bottom = pixel(std::floor(low.y - kPieceMargin));
        const int32_t right = pixel(std::ceil(high.x + kPieceMargin));
        const int32_t top = pixel(std::ceil(high.y + kPieceMargin));
        // Without any corner the low edge is still far above the high one, and the piece covers
        // nothing.
        if (right <= left || top <= bottom) {
            return {};
        }
        return AreaOverlap({left, bottom, right - left, top - bottom}, limit);
    }

private:
    Matrix4x4 m_toClip;
    RectInt m_viewport;
    bool m_isKnown = true;
    Vector2 m_low{kFarthestPixel, kFarthestPixel};
    Vector2 m_high{-kFarthestPixel, -kFarthestPixel};
};

void AddChangedArea(std::vector<RectInt>& areas, RectInt box)
{
    if (IsBlank(box)) {
        return;
    }
    // The search starts over after each merge, because the grown box may now be near areas that it
    // was not near before. Beside a box from 0 to 10, an area at 20 to 30 makes it 0 to 30, which
    // then also takes in one at 40 to 50. So no two areas in the list are near each other.
    for (auto near = std::ranges::find_if(areas, [&](RectInt area) { return AreNearAreas(area, box); });
         near != areas.end();
         near = std::ranges::find_if(areas, [&](RectInt area) { return AreNearAreas(area, box); })) {
        box = AreaUnion(box, *near);
        areas.erase(near);
    }
    areas.push_back(box);
}

/// Merges the two whose union adds the fewest pixels, until few enough are left.
void MergeChangedAreas(std::vector<RectInt>& areas)
{
    while (areas.size() > ChangedAreas::kMostAreas) {
        std::pair<size_t, size_t> best{0, 1};
        int64_t leastAdded = INT64_MAX;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                // Negative where the two overlap, since the shared pixels are then subtracted
                // twice; such pairs are merged first.
                const int64_t added =
                    PixelCount(AreaUnion(areas[i], areas[j])) - PixelCount(areas[i]) - PixelCount(areas[j]);
                if (added < leastAdded) {
                    leastAdded = added;
                    best = {i, j};
                }
            }
        }
        areas[best.first] = AreaUnion(areas[best.first], areas[best.second]);
        // The second position is the larger of the two, so erasing it does not move the first.
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(best.second));
    }
}

/// The positions, in order, of a longest run of anchors whose second positions rise too. Anchors come sorted by
/// their first positions.
std::vector<size_t> LongestRisingRun(std::span<const std::pair<size_t, size_t>> anchors)
{
    // Entry n is the anchor that ends a rising run of n + 1 with the smallest second position
    // found so far. For second positions 5, 2, 3 the 2 replaces the 5, the 3 is appended, and the
    // run is the last two.
    std::vector<size_t> tails;
    std::vector<size_t> before(anchors.size(), SIZE_MAX);
    for (size_t i = 0; i < anchors.size(); ++i) {
        const auto place =
            std::ranges::lower_bound(tails, anchors[i].second, {}, [&](size_t tail) { return anchors[tail].second; });
        // Links to the end of the run that this anchor extends. It must happen before push_back,
        // which may invalidate the place.
        if (place != tails.begin()) {
            before[i] = *(place - 1);
        }
        if (place == tails.end()) {
            tails.push_back(i);
        } else {
            *place = i;
        }
    }
    std::vector<size_t> run;
    // Follows the links back from the end of the longest run; SIZE_MAX marks its start.
    for (size_t at = tails.empty() ? SIZE_MAX : tails.back(); at != SIZE_MAX; at = before[at]) {
        run.push_back(at);
    }
    std::ranges::reverse(run);
    return run;
}

} // namespace

void ChangedAreas::Forget()
{
    // The old description stays but is not compared with, so the next Take asks for the whole
    // screen.
    m_knowsLast = false;
}

// The states hold one value for each command, in the order of the passes and of the commands in
// them. No result means that all must be drawn; an empty vector means that nothing changed.
std::optional<std::vector<RectInt>> ChangedAreas::Take(std::span<const ScreenPass> passes,
                                                       std::span<const uint64_t> states, RectInt screen)
{
    m_next.resize(passes.size());
    size_t firstState = 0;
    for (size_t i = 0; i < passes.size(); ++i) {
        const size_t count = passes[i].list->commands().size();
        // Too few states to describe the passes: m_next is only partly filled, so it is not kept,
        // and the last picture is forgotten.
        if (firstState + count > states.size()) {
            m_knowsLast = false;
            return std::nullopt;
        }
        m_next[i].clear = passes[i].clear;
        Describe(m_next[i], *passes[i].list, states.subspan(firstState, count), screen);
        firstState += count;
    }

    std::optional<std::vector<RectInt>> areas;
    if (m_knowsLast && m_last.size() == m_next.size() && firstState == states.size()) {
        areas.emplace();
        for (size_t i = 0; i < m_next.size() && areas; ++i) {
            const Pass& old = m_last[i];
            const Pass& now = m_next[i];
            // These affect pixels that no single piece accounts for, so a difference in any pass
            // gives up on areas.
            if (old.worldToClip != now.worldToClip || old.viewport != now.viewport || old.clear != now.clear) {
                areas.reset();
                break;
            }
            Match(old.pieces, now.pieces);
            for (size_t k = 0; k < old.pieces.size(); ++k) {
                // The old place counts too, since what lay beneath must show again: a piece that
                // moved is unmatched on both sides and adds two boxes.
                if (!m_oldMatched[k]) {
                    AddChangedArea(*areas, old.pieces[k].box);
                }
            }
            for (size_t k = 0; k < now.pieces.size(); ++k) {
                if (!m_nowMatched[k]) {
                    AddChangedArea(*areas, now.pieces[k].box);
                }
            }
        }
    }
    // From now on these passes count as what the screen shows, even when no areas are given.
    // Swapping also keeps the vectors' memory for the next call.
    std::swap(m_last, m_next);
    m_knowsLast = true;
    if (!areas) {
        return std::nullopt;
    }
    MergeChangedAreas(*areas);
    int64_t changed = 0;
    for (const RectInt area : *areas) {
        changed += PixelCount(area);
    }
    // Over half the screen, one pass over all of it costs less than several.
    if (2 * changed > PixelCount(screen)) {
        return std::nullopt;
    }
    return areas;
}

void ChangedAreas::Describe(Pass& pass, const DrawList& list, std::span<const uint64_t> states, RectInt screen) const
{
    pass.worldToClip = list.worldToClip();
    pass.viewport = list.viewport();
    pass.pieces.clear();
    const RectInt onScreen = AreaOverlap(list.viewport(), screen);
    const std::span<const Vertex> vertices = list.vertices();
    const std::span<const uint32_t> indices = list.indices();
    for (size_t k = 0; k < list.commands().size(); ++k) {
        const DrawCommand& command = list.commands()[k];
        const RectInt limit = command.scissor ? AreaOverlap(*command.scissor, onScreen) : onScreen;
        if (command.mesh || command.arguments) {
            // Such a command is one piece that may touch the whole screen. Its vertices are not
            // looked at, so a change in them is noticed only through the state. The two 32-bit
            // numbers fill separate halves of the word that is mixed in.
            pass.pieces.push_back(
                {PictureDigest::Mixed(states[k], command.firstIndex | uint64_t{command.indexCount} << 32), screen});
            continue;
        }
        const bool isPlaced = !PlacesVerticesItself(command.material);
        ScreenBox box(list.worldToClip() * command.objectToWorld, list.viewport());
        const size_t corners = command.topology == Topology::Lines ? 2 : 3;
        // Added up as size_t so that the sum cannot wrap, and cut to the indices there are. A
        // remainder too short for a piece is skipped: 7 indices give two triangles.
        const size_t end = std::min<size_t>(size_t{command.firstIndex} + command.indexCount, indices.size());
        for (size_t at = command.firstIndex; at + corners <= end; at += corners) {
            // Only the state and the raw vertices enter the key, so the command's transform,
            // scissor and material have to be reflected in the state.
            uint64_t key = states[k];
            for (size_t corner = 0; corner < corners; ++corner) {
                const Vertex& vertex = vertices[indices[at + corner]];
                key = KeyWithVertex(key, vertex);
                box.Add(vertex.position);
            }
            // Taken even when the box is not used, because this also empties it for the next
            // piece. A piece off the screen is still listed, with a blank box, so that it can be
            // matched.
            const RectInt covered = box.Take(limit);
            pass.pieces.push_back({key, isPlaced ? covered : screen});
        }
    }
}

void ChangedAreas::Match(std::span<const Piece> old, std::span<const Piece> now)
{
    // The flags cover one pair of passes and are overwritten by the next call, so Take reads them
    // straight away.
    m_oldMatched.assign(old.size(), false);
    m_nowMatched.assign(now.size(), false);
    MatchRange(old, 0, old.size(), now, 0, now.size(), true);
}

void ChangedAreas::MatchRange(std::span<const Piece> old, size_t oldFirst, size_t oldEnd, std::span<const Piece> now,
                              size_t nowFirst, size_t nowEnd, bool anchors)
{
    // Ranges exclude their end. Matched pieces have the same order on both sides, which matters
    // because overlapping pieces look different when drawn in another order.
    while (oldFirst < oldEnd && nowFirst < nowEnd && old[oldFirst].key == now[nowFirst].key) {
        m_oldMatched[oldFirst++] = true;
        m_nowMatched[nowFirst++] = true;
    }
    // Stops where the first loop did, so no piece is matched twice. From A B C to A X B C, the
    // first loop takes A, this one takes C and B, and only X is left.
    while (oldFirst < oldEnd && nowFirst < nowEnd && old[oldEnd - 1].key == now[nowEnd - 1].key) {
        m_oldMatched[--oldEnd] = true;
        m_nowMatched[--nowEnd] = true;
    }
    // The inner calls pass false for anchors, so the search goes one level deep and its cost stays
    // bounded.
    if (!anchors || oldFirst == oldEnd || nowFirst == nowEnd) {
        return;
    }

    // What is left between the common ends is matched by the keys that each side has once: those found on both, in
    // the same order, are anchors, and the stretches between them are matched by their ends again.
    const auto sorted = [](std::span<const Piece> pieces, size_t first, size_t end) {
        std::vector<std::pair<uint64_t, size_t>> keys;
        keys.reserve(end - first);
        for (size_t at = first; at < end; ++at) {
            keys.emplace_back(pieces[at].key, at);
        }
        std::ranges::sort(keys);
        return keys;
    };
    const auto oldKeys = sorted(old, oldFirst, oldEnd);
    const auto nowKeys = sorted(now, nowFirst, nowEnd);
    // Equal keys are neighbours after sorting, so looking at both sides is enough.
    const auto isSingle = [](const auto& keys, size_t at) {
        return (at == 0 || keys[at - 1].first != keys[at].first) &&
               (at + 1 == keys.size() || keys[at + 1].first != keys[at].first);
    };
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0, j = 0; i < oldKeys.size() && j < nowKeys.size();) {
        if (oldKeys[i].first < nowKeys[j].first) {
            ++i;
        } else if (nowKeys[j].first < oldKeys[i].first) {
            ++j;
        } else {
            // A key that repeats on either side does not tell which piece became which, so it
            // makes no anchor. The loops below then step over all its copies.
            if (isSingle(oldKeys, i) && isSingle(nowKeys, j)) {
                pairs.emplace_back(oldKeys[i].second, nowKeys[j].second);
            }
            const uint64_t key = oldKeys[i].first;
            while (i < oldKeys.size() && oldKeys[i].first == key) {
                ++i;
            }
            while (j < nowKeys.size() && nowKeys[j].first == key) {
                ++j;
            }
        }
    }
    // Brings the pairs back from key order to the old pieces' order, which LongestRisingRun needs.
    std::ranges::sort(pairs);
    size_t oldFrom = oldFirst;
    size_t nowFrom = nowFirst;
    // When B C becomes C B, the pairs (0, 1) and (1, 0) cannot both be kept. The run keeps C, and
    // B stays unmatched on both sides, so its boxes are drawn again.
    for (const size_t chosen : LongestRisingRun(pairs)) {
        const auto [oldAt, nowAt] = pairs[chosen];
        MatchRange(old, oldFrom, oldAt, now, nowFrom, nowAt, false);
        m_oldMatched[oldAt] = true;
        m_nowMatched[nowAt] = true;
        oldFrom = oldAt + 1;
        nowFrom = nowAt + 1;
    }
    // The stretch after the last anchor; without anchors it is the whole range, where nothing more
    // is found.
    MatchRange(old, oldFrom, oldEnd, now, nowFrom, nowEnd, false);
}

} // namespace Engine
