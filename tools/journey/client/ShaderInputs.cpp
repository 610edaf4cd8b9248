#include "engine/core/types/Register.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/renderers/Renderer.h"
#include "journey/client/Nodes.h"

#include <stdexcept>
#include <string>

namespace Journey {

using namespace Engine;

namespace {

/// What components feed the shaders, read as a draw would take it: from the own block of a node's renderer, or from
/// the globals. A value that is not there reads as null.
struct ShaderInputs {
    ENGINE_STRUCT(ShaderInputs);

    static Value Block(const std::string& path, const std::string& name)
    {
        const Ref<Transform> node = FindNode(path);
        const Ref<Renderer> renderer = node ? node->GetComponent<Renderer>() : nullptr;
        if (!renderer) {
            throw std::runtime_error("there is no renderer at " + path);
        }
        return Read(renderer->properties(), name);
    }

    static Value Global(const std::string& name) { return Read(ShaderGlobals::Get(), name); }

private:
    static Value Read(const PropertyBlock& block, const std::string& name)
    {
        const PropertyValue* value = block.Find(PropertyIdOf(name));
        if (value == nullptr) {
            return {};
        }
        if (const auto* number = std::get_if<float>(value)) {
            return ToValue(*number);
        }
        if (const auto* vector = std::get_if<Vector4>(value)) {
            return ToValue(*vector);
        }
        throw std::runtime_error(name + " is neither a number nor a vector");
    }
};

} // namespace

ENGINE_REGISTER(ShaderInputs)
{
    type.Method("Block", &ShaderInputs::Block);
    type.Method("Global", &ShaderInputs::Global);
}

} // namespace Journey
