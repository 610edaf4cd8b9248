#pragma once

#include "kit/base/Kit.h"

/// What runs from the first scene until the game's entry object takes over; see docs/launcher.md.
namespace Launcher {
using namespace OrvenKit;
} // namespace Launcher
