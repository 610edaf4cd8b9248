#pragma once

#include "engine/core/Object.h"
#include "engine/render/materials/ShaderSource.h"

#include <string>
#include <string_view>

namespace Engine {

/// A way of drawing, made from the text of a shader file and named by its `@name`. It is compiled when it is first
/// drawn with, once for each set of keywords; one that does not compile draws in magenta.
class Shader final : public Object {
    ENGINE_TYPE(Shader, Object);

public:
    /// Null, with a line in the log, when the text is not a shader.
    static Ref<Shader> FromText(std::string text);

    /// Asks the resource provider, which unless the game has replaced it answers with FindLoaded.
    static Ref<Shader> Find(std::string_view name);

    /// Among the shaders that are loaded (the newest of a name), then the built-in ones. Null when there is none.
    static Ref<Shader> FindLoaded(std::string_view name);

    const std::string& name() const override { return m_source.name; }
    const ShaderSource& source() const { return m_source; }
    bool HasProperty(PropertyId id) const;

    /// Whether the device can compile it, which this makes it do now. True while there is no device.
    bool IsSupported();

    /// Throws when the text is not a shader.
    void OnFieldsLoaded() override;

private:
    std::string m_text;
    ShaderSource m_source;
};

} // namespace Engine
