#pragma once

namespace OrvenKit::Perlin {

/// Two-dimensional gradient noise: 0 at whole coordinates, repeating every 256 units.
float Noise(float x, float y);

} // namespace OrvenKit::Perlin
