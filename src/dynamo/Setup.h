#pragma once

namespace Dynamo::Setup {

/// Plugs the library into the kit for this run. It may be repeated; `ABMApi::Create` and `LoadManifest` follow it.
void Initialize();

} // namespace Dynamo::Setup
