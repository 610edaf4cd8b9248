#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

class DrawList;

/// One pass of a picture for the screen, in the order drawn.
struct ScreenPass {
    const DrawList* list = nullptr;
    std::optional<Color> clear;
};

/// Finds where on the screen a picture may differ from the last one it was given, so that only there is it drawn
/// again.
///
/// Of each picture it keeps every triangle and line of the lists' own vertices: a key made of its vertices and of its
/// call's state, and the box that it covers on the screen. The next picture's pieces are matched against them in
/// order, pass by pass. A pixel that no unmatched piece covers is covered by the same pieces in the same order, drawn
/// the same way, and so comes out the same; the areas are the boxes of the unmatched pieces, old and new. A piece that
/// may land anywhere (a mesh's call, or a shader that moves its vertices) makes the whole screen changed when it is
/// unmatched, and so does a pass that differs in its clearing, view or viewport, or one more or fewer.
class ChangedAreas {
public:
    /// More areas are merged into this many, each drawn in a pass of its own.
    static constexpr size_t kMostAreas = 4;

    /// Forgets the last picture, so that the next differs everywhere.
    void Forget();

    /// Takes in the picture, whose calls' states are digested in `states`, each without its range of indices, the
    /// passes' calls one after the other. Gives the areas where it may differ from the last picture taken, each
    /// within the screen, or none where it differs everywhere or over most of the screen.
    std::optional<std::vector<RectInt>> Take(std::span<const ScreenPass> passes, std::span<const uint64_t> states,
                                             RectInt screen);

private:
    struct Piece {
        uint64_t key;
        RectInt box;
    };

    struct Pass {
        Matrix4x4 worldToClip;
        RectInt viewport;
        std::optional<Color> clear;
        std::vector<Piece> pieces;
    };

    void Describe(Pass& pass, const DrawList& list, std::span<const uint64_t> states, RectInt screen) const;
    /// Marks the pieces of each side that match, in order, pieces of equal keys on the other.
    void Match(std::span<const Piece> old, std::span<const Piece> now);
    void MatchRange(std::span<const Piece> old, size_t oldFirst, size_t oldEnd, std::span<const Piece> now,
                    size_t nowFirst, size_t nowEnd, bool anchors);

    std::vector<Pass> m_last;
    std::vector<Pass> m_next;
    bool m_knowsLast = false;

    std::vector<bool> m_oldMatched;
    std::vector<bool> m_nowMatched;
};

} // namespace Engine
