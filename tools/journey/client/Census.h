#pragma once

#include "engine/core/Value.h"

namespace Journey {

/// What the client holds now, for a journey that checks that playing leaves nothing behind: the process's resident
/// memory and the allocator's bytes in use, its threads by name with the most that each pool of workers may start,
/// the open bundles, the entities of every world, the units, and the live engine objects, in all and by type (windows
/// and effects among them).
Engine::Value TakeCensus();

/// Where each live object of the type is, as "scene:root/child/object", with a star for one that is inactive.
Engine::Value DescribeObjects(std::string_view typeName);

} // namespace Journey
