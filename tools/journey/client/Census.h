#pragma once

#include "engine/core/Value.h"

namespace Engine {
class Transform;
}

namespace Journey {

/// What the client holds now, for a journey that checks that playing leaves nothing behind: the process's resident
/// memory and the allocator's bytes in use, its threads by name with the most that each pool of workers may start,
/// the open bundles, in all and by name, the entities of every world, the units, the live engine objects, in all and by
/// type (windows and effects among them), and the nodes and links of the tree of badges.
Engine::Value TakeCensus();

/// Where each live object of the type is, as "scene:root/child/object", with a star for one that is inactive.
Engine::Value DescribeObjects(std::string_view typeName);

/// How each active label and control at or below the node lies, as a player would check it: for a label, what it reads,
/// its text id if it was given one, and the size of its laid-out text against the size of its box (the ink, without the
/// room that a line keeps below its glyphs), and whether lines had to be left out; for both, whether the whole of it
/// lies on the screen, whether a mask hides its middle, and which other window lies over its middle. Sizes are canvas
/// units.
Engine::Value DescribeLayout(Engine::Transform& root);

} // namespace Journey
