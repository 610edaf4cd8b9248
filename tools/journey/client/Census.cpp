#include "journey/client/Census.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/entities/Jobs.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/units/Unit.h"

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define JOURNEY_SANITIZED_HEAP 1
#endif
#endif

namespace Journey {

using namespace Engine;

namespace {

int64_t HeapBytesInUse()
{
#ifdef JOURNEY_SANITIZED_HEAP
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

int64_t ResidentKiB()
{
    // The second number of statm is the resident size in pages.
    int64_t pages = 0;
    int64_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

Value ThreadsByName()
{
    std::map<std::string, int64_t> counts;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        ++counts[name];
    }
    Value::Map byName;
    for (const auto& [name, count] : counts) {
        byName.push_back({name, count});
    }
    return byName;
}

int64_t EntityCount()
{
    int64_t count = 0;
    for (const Shared<EntityWorld>& world : Service<EntityWorlds>().All()) {
        count += world->entityCount();
    }
    return count;
}

Value ObjectsByType()
{
    std::map<std::string, int64_t> counts;
    for (const Ref<Object>& object : Objects::All(TypeOf<Object>())) {
        ++counts[object->GetType().name()];
    }
    Value::Map byType;
    for (const auto& [name, count] : counts) {
        byType.push_back({name, count});
    }
    return byType;
}

/// "scene:root/child/object", with a star for one that is inactive; a free-standing object by its name alone.
std::string PlaceOf(Object& object)
{
    auto* component = object.As<Component>();
    const Ref<SceneObject> sceneObject =
        component ? component->sceneObject() : Ref<SceneObject>(object.As<SceneObject>());
    if (!sceneObject) {
        return object.name();
    }
    std::string path;
    for (Ref<Transform> node = sceneObject->transform(); node; node = node->parent()) {
        path = path.empty() ? node->name() : node->name() + "/" + path;
    }
    const Ref<Scene> scene = sceneObject->scene();
    return fmt::format("{}:{}{}", scene ? scene->path() : "", path, sceneObject->activeInHierarchy() ? "" : "*");
}

} // namespace

Value DescribeObjects(std::string_view typeName)
{
    Value places = Value::List{};
    for (const Ref<Object>& object : Objects::All(TypeOf<Object>())) {
        if (object->GetType().name() == typeName) {
            places.Add(PlaceOf(*object));
        }
    }
    return places;
}

Value TakeCensus()
{
    return Value::Map{
        {"residentKiB", ResidentKiB()},
        {"heapBytes", HeapBytesInUse()},
        {"threads", ThreadsByName()},
        {"threadPools", Value::Map{{Dispatcher::kWorkerThreadName, static_cast<int64_t>(Dispatcher::kMostWorkers)},
                                   {Jobs::kWorkerThreadName, Jobs::workerCount() - 1}}},
        {"bundles", static_cast<int64_t>(Bundle::All().size())},
        {"entityWorlds", static_cast<int64_t>(Service<EntityWorlds>().All().size())},
        {"entities", EntityCount()},
        {"units", TansyGame::Unit::liveCount()},
        {"objects", static_cast<int64_t>(Objects::liveCount())},
        {"objectsByType", ObjectsByType()},
    };
}

} // namespace Journey
