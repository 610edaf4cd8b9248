#include "engine/core/Bytes.h"
#include "engine/platform/Json.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    const std::optional<Value> value = Json::TryParse(AsText({data, size}));
    if (value && Json::Parse(Json::Write(*value, Json::Style::Indented)) != *value) {
        std::abort();
    }
    return 0;
}
