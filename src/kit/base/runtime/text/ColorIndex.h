#pragma once

#include <cstdint>

namespace OrvenKit {

/// The colours of log markup. `Default` means none.
enum class ColorIndex : int32_t { Default, Black, White, Grey, Red, Green, Blue, Cyan, Magenta, Yellow, Clear };

} // namespace OrvenKit
