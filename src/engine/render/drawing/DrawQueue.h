#pragma once

#include "engine/render/drawing/DrawList.h"
#include "engine/render/drawing/Drawable.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Engine {

/// The service that knows every shown Drawable, and turns a view of them into draw calls. It needs no device.
///
/// A view's list is kept, and given again, while nothing that it was built from can have changed: no change noted in
/// the scenes (SceneChanges), the same drawables shown, each with the same drawn revision. Where one of them cannot
/// tell its revision, or something threw, the view's list is built at each call.
class DrawQueue {
public:
    DrawQueue() = default;
    DrawQueue(const DrawQueue&) = delete;
    ~DrawQueue();

    /// The list is good until the next call. What a drawable throws is logged, and the others are still drawn.
    const DrawList& Build(const DrawView& view);

    /// How many lists were built, kept ones and a check's builds left out.
    uint64_t buildCount() const { return m_buildCount; }

    /// How many drawables there are, shown or not, and how many the queue has room to show and to place in a pass.
    size_t drawableCount() const { return m_drawables; }
    size_t room() const { return std::min(m_shown.capacity(), m_visible.capacity()); }

    /// A check for the tests and for debugging: where a kept list would be given, it is built all the same, and one
    /// that differs from the one kept is logged as an error, and then given. For every call that follows.
    static void SetChecksKeptLists(bool checks) { s_checksKeptLists = checks; }

private:
    friend class Drawable;

    struct Entry {
        SortKey key;
        uint64_t serial;
        Drawable* drawable;
    };

    /// What a list was built from, besides its view.
    struct Stamp {
        uint64_t sceneChanges = 0;
        uint64_t shownChanges = 0;
        /// The sum of the drawn revisions, each of which only grows while the same drawables are shown.
        uint64_t drawn = 0;

        bool operator==(const Stamp&) const = default;
    };

    /// What a pass's list has room for from its making. A pass draws whatever is shown, and nothing bounds what shows
    /// at once, so each takes a block ahead, many times what a battle's fullest frame draws, as address space that
    /// holds memory only where it is written: the frame that shows more than ever before writes into room it had. A
    /// list that passes it doubles as before.
    static constexpr size_t kCallsAhead = 4096;
    static constexpr size_t kVerticesAhead = 65536;

    struct Pass {
        DrawView view;
        /// None for a list that is not to be kept.
        std::optional<Stamp> stamp;
        DrawList list;
    };

    /// A drawable has been made: the shown and the placed take room for all there are, by powers of two, as they are
    /// made rather than as more show at once than ever before in a frame.
    void MakeRoomForOneMore();
    void ForgetOne() { --m_drawables; }
    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    std::optional<Stamp> StampNow(const DrawView& view) const;
    Pass& PassFor(const DrawView& view);
    /// False when something threw.
    bool Fill(DrawList& list, const DrawView& view);
    void CheckKeptList(Pass& pass);

    std::vector<Drawable*> m_shown;
    std::vector<Entry> m_visible;
    std::vector<Pass> m_passes;
    DrawList m_checked;
    uint64_t m_lastSerial = 0;
    uint64_t m_shownChanges = 0;
    uint64_t m_buildCount = 0;
    size_t m_drawables = 0;
    static bool s_checksKeptLists;
};

} // namespace Engine
