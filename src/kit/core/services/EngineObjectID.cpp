#include "kit/core/services/EngineObjectID.h"

#include "engine/core/Service.h"

#include <unordered_map>

namespace OrvenKit::EngineObjectInstanceIDMapping {
namespace {

struct Mapping {
    std::unordered_map<int32_t, Ref<Object>> objects;
};

} // namespace

int32_t GetInstanceID(Ref<Object> object)
{
    if (!object) {
        return 0;
    }
    Service<Mapping>().objects[object->instanceId()] = object;
    return object->instanceId();
}

Ref<Object> FindObjectFromInstanceID(int32_t instanceID)
{
    auto& objects = Service<Mapping>().objects;
    const auto found = objects.find(instanceID);
    if (found == objects.end()) {
        return nullptr;
    }
    if (!found->second) {
        objects.erase(found);
        return nullptr;
    }
    return found->second;
}

bool Release(int32_t instanceID, bool destroy)
{
    const auto entry = Service<Mapping>().objects.extract(instanceID);
    if (entry && destroy) {
        DestroyNow(entry.mapped());
    }
    return !entry.empty();
}

int32_t Sweep()
{
    const auto isDead = [](const auto& entry) { return !entry.second; };
    return static_cast<int32_t>(std::erase_if(Service<Mapping>().objects, isDead));
}

void Clear()
{
    Service<Mapping>().objects.clear();
}

} // namespace OrvenKit::EngineObjectInstanceIDMapping
