#pragma once

namespace Pack {

class Build;

/// Turns every authored object into its stored form and finds what each asset refers to. Needs a running engine, since
/// it tries the fields on real objects.
void LinkAssets(Build& build);

} // namespace Pack
