/*
 * Keeps one replaceable `Java` in a service; until another is installed, the base class stands
 * there and answers calls with nothing.
 */
#include "engine/platform/Java.h"

#include "engine/core/Service.h"

namespace Engine {
namespace {

struct InstalledJava {
    std::unique_ptr<Java> java = std::make_unique<Java>();
};

} // namespace

Java& Java::current()
{
    return *Service<InstalledJava>().java;
}

// Must not be given null, since `current()` dereferences it. References from earlier calls of
// `current()` dangle afterwards.
void Java::Install(std::unique_ptr<Java> java)
{
    Service<InstalledJava>().java = std::move(java);
}

std::optional<Value> Java::CallStatic(std::string_view, std::string_view, const Value::List&)
{
    return std::nullopt;
}

} // namespace Engine
