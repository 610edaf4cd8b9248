#include "kit/core/services/RuntimeValidationOnLoad.h"

#include "kit/base/logging/UDebug.h"

namespace OrvenKit::RuntimeValidationOnLoad {
namespace {

struct [[gnu::packed]] Packed {
    int32_t i;
    uint8_t b;
};

struct Aligned {
    int32_t i;
    uint8_t b;
};

struct HoldsText {
    std::string s;
};

static_assert(sizeof(Packed) == 5 && sizeof(Aligned) == 8 && sizeof(bool) == 1);
static_assert(std::is_trivially_copyable_v<Packed> && std::is_trivially_copyable_v<Aligned>);
static_assert(!std::is_trivially_copyable_v<HoldsText>);

} // namespace

void OnBeforeSceneLoad()
{
    UDebug::Print("Runtime.ValidationOnLoad.OnBeforeSceneLoad");
}

} // namespace OrvenKit::RuntimeValidationOnLoad
