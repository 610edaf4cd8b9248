#pragma once

namespace Journey {

/// Stages open the package's bundles by themselves, without the bundle library: from now on, templates are looked up
/// in those bundles.
void LoadTemplatesFromOpenBundles();
/// The same for the assets that any code asks for by their full path, such as the camera shakes' signals: from now on,
/// they are loaded from those bundles, once each.
void LoadGlobalAssetsFromOpenBundles();
/// The same for the sounds' clips, which the sound list names by their paths under the resources: from now on, they are
/// loaded from those bundles, and anything else as before.
void LoadSoundsFromOpenBundles();

} // namespace Journey
