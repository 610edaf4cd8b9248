/*
 * Seeds and draws from one shared generator, whose own type sets it apart from a plain Random
 * service.
 */
#include "kit/base/runtime/math/Utils.h"

#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "kit/base/Kit.h"

namespace OrvenKit::Utils {
namespace {

struct SharedRandom : Random {};

} // namespace

void SRand(int32_t seed)
{
    Service<SharedRandom>().Seed(static_cast<uint32_t>(seed));
}

int32_t Rand(int32_t max)
{
    return Service<SharedRandom>().Range(0, max);
}

} // namespace OrvenKit::Utils
