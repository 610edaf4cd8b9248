#pragma once

namespace Journey {

/// Stages open the package's bundles by themselves, without the bundle library: from now on, templates are looked up
/// in those bundles.
void LoadTemplatesFromOpenBundles();

} // namespace Journey
