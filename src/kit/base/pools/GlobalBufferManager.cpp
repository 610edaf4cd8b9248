#include "kit/base/pools/GlobalBufferManager.h"

#include "kit/base/pools/Immortal.h"

#include <mutex>

namespace OrvenKit {
namespace {

/// More kinds of borrowed container than the game has, so that a kind first borrowed in the middle of a fight finds
/// room for its record.
constexpr size_t kFamiliesRoom = 128;

struct FamilyRegister {
    FamilyRegister() { families.reserve(kFamiliesRoom); }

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
