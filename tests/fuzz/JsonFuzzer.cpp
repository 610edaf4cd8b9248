// Reads the input as strict JSON and as the lenient JSON of hand-written files. What either reads is written and read
// back unchanged, and a strict text means the same when it is read leniently.

#include "engine/core/Bytes.h"
#include "engine/platform/Json.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    const std::string_view text = AsText({data, size});
    const std::optional<Value> strict = Json::TryParse(text);
    const std::optional<Value> lenient = Json::TryParse(text, Json::Syntax::Lenient);
    if (strict && lenient != strict) {
        std::abort();
    }
    if (lenient && Json::Parse(Json::Write(*lenient, Json::Style::Indented)) != *lenient) {
        std::abort();
    }
    return 0;
}
