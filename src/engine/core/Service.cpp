#include "engine/core/Service.h"

#include <vector>

namespace Engine::Detail {

namespace {

std::vector<void (*)()>& endings()
{
    static std::vector<void (*)()> list;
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
