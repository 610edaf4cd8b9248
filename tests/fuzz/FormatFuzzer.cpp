// Formats come from the text tables, so the input is read as one. A format that fails leaves the lenient forms the
// empty text, one that holds gives them what the strict form gives, and a log's message formatted into the buffers
// that it keeps reads as one formatted afresh.

#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/DateTime.h"

#include <cstdlib>
#include <cstring>

using namespace OrvenKit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    double real = 0;
    int64_t whole = 0;
    if (size >= sizeof real) {
        std::memcpy(&real, data, sizeof real);
        std::memcpy(&whole, data, sizeof whole);
    }
    const std::string format(reinterpret_cast<const char*>(data), size);
    const float rounded = 999.996f;
    const DateTime day(2024, 3, 5);
    std::string strict;
    try {
        strict = StringUtils::Format(format, whole, real, rounded, "text", day);
    } catch (const FormatError&) {
        // The one way in which a malformed format may fail.
    }
    if (StringUtils::FormatFast(format, whole, real, rounded, "text", day) != strict) {
        std::abort();
    }
    const FormatArg message[] = {format, whole, real, rounded, "text", day};
    static std::string kept;
    static std::string keptFormat;
    StringUtils::FormatMessageInto(kept, keptFormat, message);
    if (kept != strict || StringUtils::FormatMessage(message) != strict) {
        std::abort();
    }
    return 0;
}
