// Reads the input as strict JSON and as the lenient JSON of hand-written files. What either reads is written in either
// style and read back unchanged, a writer kept from one text to the next writes what a new one does, and a strict text
// means the same when it is read leniently.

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
    if (!lenient) {
        return 0;
    }
    for (const Json::Style style : {Json::Style::Compact, Json::Style::Indented}) {
        if (Json::Parse(Json::Write(*lenient, style)) != *lenient) {
            std::abort();
        }
    }
    // As the preferences and a battle's save keep theirs.
    static Json::Writer kept;
    kept.Clear();
    kept.Write(*lenient);
    if (kept.text() != Json::Write(*lenient)) {
        std::abort();
    }
    return 0;
}
