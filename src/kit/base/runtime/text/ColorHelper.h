#pragma once

#include "engine/core/math/Color.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/text/ColorIndex.h"

#include <cstdint>
#include <string>

namespace OrvenKit {

/// The digits follow the resistor colour code.
enum class ColorNumber : int32_t { Black, Brown, Red, Orange, Yellow, Green, Blue, Violet, Grey, White, Gold, Silver };

/// Fixed colours and their texts. An index outside its table throws.
namespace ColorHelper {

/// The opening rich-text tag, such as "<color=#FF0000FF>".
const std::string& GetColorHTML(ColorIndex index);
const std::string& GetColorHEX(ColorIndex index);

Color GetColor(ColorNumber n);
/// The colour of the last decimal digit.
Color GetNumberColor(int32_t n);

/// 0xRRGGBBAA. A channel outside [0, 1] spills into its neighbours.
int32_t ColorToInt(Color c);
std::string DecimalToHex32(int32_t num);
std::string EncodeColor32(Color c);

} // namespace ColorHelper
} // namespace OrvenKit
