#pragma once

#include "kit/base/Kit.h"

/// The asset-bundle library. It is written in the kit's vocabulary, and the kit reaches it only through `ABMApi` and
/// the hooks of `AssetLoader`. Main thread only, unless a declaration says otherwise.
namespace Dynamo {
using namespace OrvenKit;
}
