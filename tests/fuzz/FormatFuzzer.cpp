// Formats come from the text tables, so the input is read as one.

#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/DateTime.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    double real = 0;
    int64_t whole = 0;
    if (size >= sizeof real) {
        std::memcpy(&real, data, sizeof real);
        std::memcpy(&whole, data, sizeof whole);
    }
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    try {
        OrvenKit::StringUtils::Format(format, whole, real, 999.996f, "text", OrvenKit::DateTime(2024, 3, 5));
    } catch (const OrvenKit::FormatError&) {
        // The one way in which a malformed format may fail.
    }
    return 0;
}
