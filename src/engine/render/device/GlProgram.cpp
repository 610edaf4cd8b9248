/*
 * Compiles and links a shader's two stages for one set of keywords, then asks the driver which
 * uniforms and storage blocks are in use, so that they can be found by property id. The
 * constructor runs it all in order: Attach for each stage, Link, then the searches, which need a
 * linked program. Attach and Link throw when the driver refuses, and the constructor turns that
 * into a logged message and a program that is not usable.
 */
#include "engine/render/device/GlProgram.h"

#include "engine/core/Log.h"
#include "engine/render/materials/ShaderSource.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace Engine::Gl {
namespace {

using TextBuffer = std::array<GLchar, 1024>;
constexpr GLsizei kTextLength = std::tuple_size_v<TextBuffer>;

std::string FirstLine(const TextBuffer& text)
{
    // Without a newline, find gives npos and substr takes the whole text.
    const std::string_view whole = text.data();
    return std::string(whole.substr(0, whole.find('\n')));
}

} // namespace

Program::Program(const ShaderSource& source, uint32_t keywordBits) : m_name(glCreateProgram())
{
    try {
        Attach(GL_VERTEX_SHADER, source.VertexCode(keywordBits));
        Attach(GL_FRAGMENT_SHADER, source.FragmentCode(keywordBits));
        Link();
    } catch (const std::runtime_error& error) {
        // The exception ends here, so the object still counts as constructed and its destructor
        // deletes the program name.
        Log::Error(fmt::format("Shader '{}' does not compile: {}", source.name, error.what()));
        return;
    }
    m_usable = true;
    // The location is -1 for a matrix that the linked code does not use, and glUniform calls
    // ignore that location.
    m_objectToWorld = glGetUniformLocation(m_name, "objectToWorld");
    m_worldToClip = glGetUniformLocation(m_name, "worldToClip");
    FindUniforms();
    FindStorageBlocks();
}

Program::~Program()
{
    glDeleteProgram(m_name);
}

void Program::Attach(GLenum stage, const std::string& code)
{
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(m_name, shader);

    GLint compiled = GL_FALSE;
    TextBuffer complaint{};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Fetched while the shader's name is still ours; a longer log is cut to fit the buffer with
    // its closing zero.
    glGetShaderInfoLog(shader, kTextLength, nullptr, complaint.data());
    // It lives on for as long as it is attached.
    glDeleteShader(shader);
    if (compiled == GL_FALSE) {
        throw std::runtime_error(FirstLine(complaint));
    }
}

void Program::Link()
{
    glLinkProgram(m_name);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_name, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        TextBuffer complaint{};
        glGetProgramInfoLog(m_name, kTextLength, nullptr, complaint.data());
        throw std::runtime_error(FirstLine(complaint));
    }
}

void Program::FindUniforms()
{
    GLint count = 0;
    glGetProgramiv(m_name, GL_ACTIVE_UNIFORMS, &count);
    for (GLuint index = 0; index < static_cast<GLuint>(count); ++index) {
        TextBuffer text{};
        Uniform uniform{};
        glGetActiveUniform(m_name, index, kTextLength, nullptr, &uniform.count, &uniform.type, text.data());
        uniform.location = glGetUniformLocation(m_name, text.data());
        // The two matrices have accessors of their own and stay out of the list.
        if (uniform.location != m_objectToWorld && uniform.location != m_worldToClip) {
            // An array is listed as its first element.
            const std::string_view name = text.data();
            // For example, "weights[0]" with a count of 4 is kept once, under the id of "weights".
            uniform.id = PropertyIdOf(name.substr(0, name.find('[')));
            m_uniforms.push_back(uniform);
        }
    }
}

void Program::FindStorageBlocks()
{
    GLint count = 0;
    glGetProgramInterfaceiv(m_name, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLuint index = 0; index < static_cast<GLuint>(count); ++index) {
        TextBuffer name{};
        glGetProgramResourceName(m_name, GL_SHADER_STORAGE_BLOCK, index, kTextLength, nullptr, name.data());
        // Asks for the binding point that the block has in the program, which is where its buffer
        // must be bound.
        const GLenum question = GL_BUFFER_BINDING;
        GLint binding = 0;
        glGetProgramResourceiv(m_name, GL_SHADER_STORAGE_BLOCK, index, 1, &question, 1, nullptr, &binding);
        m_storageBlocks.push_back({PropertyIdOf(name.data()), static_cast<GLuint>(binding)});
    }
}

} // namespace Engine::Gl
