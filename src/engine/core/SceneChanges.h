#pragma once

#include <cstdint>

namespace Engine {

/// Counts the changes that can alter a picture drawn from the scenes: a node moved, put elsewhere in the hierarchy,
/// shown or hidden; a component switched on or off; a field written by name; a graphic or a modifier changed; an
/// object destroyed. A walk that derives what it draws from the scenes may keep its result for as long as the count
/// stands where it stood when the walk began. A change that is not noted here shows a stale picture, so a setter that
/// is in doubt notes it. Main thread only.
class SceneChanges {
public:
    static uint64_t count() { return s_count; }
    static void Note() { ++s_count; }

private:
    static uint64_t s_count;
};

} // namespace Engine
