/*
 * Finds the method of an authored call by name whenever the call is made, and runs it.
 * DesignerEventResolve returns the owner along with the member, because the method may belong to a
 * component rather than to the target itself. The target must be set before Call, which
 * DesignerEvent::Invoke tests.
 */
#include "engine/scene/DesignerEvent.h"

#include "engine/core/Errors.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace Engine {
namespace {

const Type* FindTypeNamed(const Type& type, std::string_view name)
{
    // The lineage is searched, so the name of a base type also fits an object of a derived type.
    for (const Type* ancestor : type.lineage()) {
        if (ancestor->name() == name || ancestor->fullName() == name) {
            return ancestor;
        }
    }
    return nullptr;
}

/// The object that has the method, and the method.
std::pair<Object*, const Member*> DesignerEventResolve(Object& target, std::string_view method)
{
    const size_t dot = method.rfind('.');
    // Split at the last dot, since a full type name may hold dots too: "A.B.Open" gives the type
    // "A.B" and the method "Open", while "Open" alone gives an empty type name, which fits any
    // candidate.
    const std::string_view typeName = dot == std::string_view::npos ? std::string_view() : method.substr(0, dot);
    const std::string_view name = dot == std::string_view::npos ? method : method.substr(dot + 1);
    const auto fits = [&](Object& candidate) -> const Member* {
        if (!typeName.empty() && FindTypeNamed(candidate.GetType(), typeName) == nullptr) {
            return nullptr;
        }
        const Member* member = candidate.GetType().FindMember(name);
        return member != nullptr && member->kind == Member::Kind::Method ? member : nullptr;
    };
    if (const Member* member = fits(target)) {
        return {&target, member};
    }
    SceneObject* object = dynamic_cast<SceneObject*>(&target);
    if (object == nullptr) {
        // A component as the target leads to its object, so its sibling components are searched as
        // well, in the order they were added.
        if (auto* component = dynamic_cast<Component*>(&target)) {
            object = component->sceneObject().get();
        }
    }
    if (object != nullptr) {
        for (Component* component : object->components()) {
            if (const Member* member = fits(*component)) {
                return {component, member};
            }
        }
    }
    return {nullptr, nullptr};
}

} // namespace

ENGINE_REGISTER(DesignerCall)
{
    type.Field("target", &DesignerCall::target);
    type.Field("method", &DesignerCall::method);
    type.Field("argument", &DesignerCall::argument);
}

Value DesignerCall::Call(std::span<const Value> arguments) const
{
    const auto [owner, member] = DesignerEventResolve(*target, method);
    if (member == nullptr) {
        throw ValueError(fmt::format("{} has no method '{}'", target->name(), method));
    }
    const Instance instance = member->isStatic ? Instance() : Instance(*owner);
    // Tested before the fixed argument, which a method without parameters therefore ignores.
    if (member->parameters.empty()) {
        return member->Call(instance);
    }
    // A fixed argument replaces the whole list: an event raised with (1, 2) and a fixed 7 passes
    // just 7.
    if (!argument.isNull()) {
        return member->Call(instance, std::span(&argument, 1));
    }
    return member->Call(instance, arguments);
}

} // namespace Engine
