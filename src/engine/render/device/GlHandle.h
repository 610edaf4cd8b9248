/*
 * Wraps an OpenGL name in a type that can be moved but not copied, generates it when name() is
 * first called and deletes it on destruction, so both need a current context.
 */
#pragma once

#include <GLES3/gl31.h>

#include <utility>

namespace Engine::Gl {

/// Owns the name of one OpenGL object, which it makes at first use.
template <auto Generate, auto Delete>
class Handle {
public:
    Handle() = default;
    Handle(Handle&& other) noexcept : m_name(std::exchange(other.m_name, 0)) {}

    Handle& operator=(Handle&& other) noexcept
    {
        // The swap leaves the old name with the other handle, whose destructor deletes it;
        // assigning {} thus frees the object, and the next name() makes a new one.
        std::swap(m_name, other.m_name);
        return *this;
    }

    ~Handle()
    {
        if (m_name != 0) {
            Delete(1, &m_name);
        }
    }

    GLuint name()
    {
        if (m_name == 0) {
            Generate(1, &m_name);
        }
        return m_name;
    }

private:
    GLuint m_name = 0;
};

using BufferHandle = Handle<glGenBuffers, glDeleteBuffers>;
using FramebufferHandle = Handle<glGenFramebuffers, glDeleteFramebuffers>;
using RenderbufferHandle = Handle<glGenRenderbuffers, glDeleteRenderbuffers>;
using TextureHandle = Handle<glGenTextures, glDeleteTextures>;
using VertexArrayHandle = Handle<glGenVertexArrays, glDeleteVertexArrays>;

} // namespace Engine::Gl
