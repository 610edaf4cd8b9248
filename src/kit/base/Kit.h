#pragma once

namespace Engine {}

/// The in-house game framework. It is written in the engine's vocabulary, so the engine's names need no prefix here.
namespace OrvenKit {
using namespace Engine;
}
