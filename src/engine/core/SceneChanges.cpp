/*
 * Gives the shared change counter its storage, starting from zero.
 */
#include "engine/core/SceneChanges.h"

namespace Engine {

uint64_t SceneChanges::s_count = 0;

} // namespace Engine
