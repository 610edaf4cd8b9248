#pragma once

#include "kit/base/Kit.h"

/// The game. It is written in the vocabulary of the engine and the kit, so their names need no prefix here.
namespace TansyGame {
using namespace Engine;
using namespace OrvenKit;
} // namespace TansyGame
