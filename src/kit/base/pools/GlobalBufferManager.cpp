#include "kit/base/pools/GlobalBufferManager.h"

#include "kit/base/pools/Immortal.h"

#include <mutex>

namespace OrvenKit {
namespace {

struct FamilyRegister {
    std::mutex mutex;
    std::vector<GlobalBufferManager::Family> families;
};

} // namespace

void GlobalBufferManager::Register(const Family& family)
{
    FamilyRegister& known = Immortal<FamilyRegister>();
    const std::scoped_lock lock(known.mutex);
    known.families.push_back(family);
}

std::vector<GlobalBufferManager::Family> GlobalBufferManager::families()
{
    FamilyRegister& known = Immortal<FamilyRegister>();
    const std::scoped_lock lock(known.mutex);
    return known.families;
}

} // namespace OrvenKit
