#include "engine/core/Service.h"

#include <vector>

namespace Engine::Detail {

namespace {

/// More than the run makes, so that a service made in a frame finds its place in the list.
constexpr size_t kServicesRoom = 512;

std::vector<void (*)()>& endings()
{
    static std::vector<void (*)()> list = [] {
        std::vector<void (*)()> room;
        room.reserve(kServicesRoom);
        return room;
    }();
    return list;
}

} // namespace

void AddService(void (*end)())
{
    endings().push_back(end);
}

void EndServices()
{
    while (!endings().empty()) {
        const auto end = endings().back();
        endings().pop_back();
        end();
    }
}

} // namespace Engine::Detail
