#pragma once

#include "engine/render/materials/PropertyId.h"

#include <GLES3/gl31.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
struct ShaderSource;
}

namespace Engine::Gl {

/// A shader compiled for one set of keywords, and the inputs that it turned out to use.
class Program {
public:
    struct Uniform {
        PropertyId id;
        GLint location;
        GLenum type;
        GLint count;
    };

    struct StorageBlock {
        PropertyId id;
        GLuint binding;
    };

    /// When the driver refuses the code, logs why and is not `usable`.
    Program(const ShaderSource& source, uint32_t keywordBits);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    bool usable() const { return m_usable; }
    GLuint name() const { return m_name; }
    GLint objectToWorld() const { return m_objectToWorld; }
    GLint worldToClip() const { return m_worldToClip; }
    const std::vector<Uniform>& uniforms() const { return m_uniforms; }
    const std::vector<StorageBlock>& storageBlocks() const { return m_storageBlocks; }

private:
    void Attach(GLenum stage, const std::string& code);
    void Link();
    void FindUniforms();
    void FindStorageBlocks();

    GLuint m_name;
    bool m_usable = false;
    GLint m_objectToWorld = -1;
    GLint m_worldToClip = -1;
    std::vector<Uniform> m_uniforms;
    std::vector<StorageBlock> m_storageBlocks;
};

} // namespace Engine::Gl
