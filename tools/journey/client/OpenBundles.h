#pragma once

namespace Journey {

/// Stages open the package's bundles by themselves, without the bundle library: from now on, templates are looked up
/// in those bundles.
void LoadTemplatesFromOpenBundles();
/// The same for the assets that any code asks for by their full path, such as the camera shakes' signals: from now on,
/// they are loaded from those bundles, once each.
void LoadGlobalAssetsFromOpenBundles();

} // namespace Journey
