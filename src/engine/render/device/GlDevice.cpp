/*
 * Plays a DrawList into an OpenGL framebuffer: Draw binds the target, clears its area and hands
 * each command to Execute, which finds a usable material and program, binds their inputs and
 * issues the draw call. GPU copies sit in maps keyed by the engine's objects, are added on first
 * use and are removed by DropUnusedCopies. GL state outlives a command, so each one sets the
 * blend, depth, cull and scissor state it needs.
 */
#include "engine/render/device/GlDevice.h"

#include "engine/render/Screen.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/textures/RenderTexture.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

// Each list is in the order of its enumeration.
constexpr std::array<GLenum, 11> kGlDeviceBlendFactors{GL_ZERO,
                                                       GL_ONE,
                                                       GL_DST_COLOR,
                                                       GL_SRC_COLOR,
                                                       GL_ONE_MINUS_DST_COLOR,
                                                       GL_SRC_ALPHA,
                                                       GL_ONE_MINUS_SRC_COLOR,
                                                       GL_DST_ALPHA,
                                                       GL_ONE_MINUS_DST_ALPHA,
                                                       GL_SRC_ALPHA_SATURATE,
                                                       GL_ONE_MINUS_SRC_ALPHA};
constexpr std::array<GLenum, 9> kGlDeviceDepthTests{GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

void Switch(GLenum capability, bool on)
{
    on ? glEnable(capability) : glDisable(capability);
}

// Nothing means that the areas share no pixel, also when they only touch. SetScissor reads nothing
// as no limit at all, so callers must stop before passing such a result on. Areas {0, 0, 100, 100}
// and {50, 50, 100, 100} give {50, 50, 50, 50}.
std::optional<RectInt> ScissorOverlap(RectInt a, RectInt b)
{
    const int32_t left = std::max(a.x, b.x);
    const int32_t bottom = std::max(a.y, b.y);
    const int32_t right = std::min(a.xMax(), b.xMax());
    const int32_t top = std::min(a.yMax(), b.yMax());
    if (right <= left || top <= bottom) {
        return std::nullopt;
    }
    return RectInt{left, bottom, right - left, top - bottom};
}

void SetScissor(std::optional<RectInt> area)
{
    Switch(GL_SCISSOR_TEST, area.has_value());
    if (area) {
        glScissor(area->x, area->y, area->width, area->height);
    }
}

void Apply(const RenderState& state, bool withDepth)
{
    // One and Zero would write the source unchanged, so blending can be off.
    Switch(GL_BLEND, state.source != BlendFactor::One || state.destination != BlendFactor::Zero);
    // Alpha has its own factors, so that coverage adds up whatever the colour blend: 0.5 drawn
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(kGlDeviceBlendFactors.at(static_cast<size_t>(state.source)),
                        kGlDeviceBlendFactors.at(static_cast<size_t>(state.destination)), GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    // With the test off GL writes no depth either, whatever the mask below says.
    Switch(GL_DEPTH_TEST, withDepth);
    glDepthFunc(kGlDeviceDepthTests.at(static_cast<size_t>(state.depthTest)));
    glDepthMask(state.depthWrite);
    Switch(GL_CULL_FACE, state.cull != CullMode::Off);
    glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
}

bool WritesDepth(const DrawCommand& command)
{
    return command.material && command.material->renderState().depthWrite;
}

// The command's own values win over the material's, and those over the globals. The globals are
// returned without checking that they have the property.
const PropertyBlock& BlockThatHas(PropertyId id, const DrawCommand& command, const Material& material)
{
    if (command.properties != nullptr && command.properties->Find(id) != nullptr) {
        return *command.properties;
    }
    return material.Find(id) != nullptr ? material : static_cast<const PropertyBlock&>(ShaderGlobals::Get());
}

void SetVectors(const Gl::Program::Uniform& uniform, const PropertyBlock& values)
{
    const std::span<const Vector4> array = values.GetVectorArray(uniform.id);
    const Vector4 single = values.GetVector(uniform.id);
    if (array.empty()) {
        glUniform4fv(uniform.location, 1, &single.x);
    } else {
        // Never uploads more than the shader declares: 10 vectors for an array of 4 send 4. With
        // only 2, the other elements keep what the program last had.
        glUniform4fv(uniform.location, std::min(static_cast<GLint>(array.size()), uniform.count), &array[0].x);
    }
}

void SetNumbers(const Gl::Program::Uniform& uniform, const PropertyBlock& values)
{
    switch (uniform.type) {
    case GL_FLOAT:
        glUniform1f(uniform.location, values.GetFloat(uniform.id));
        break;
    case GL_INT:
        glUniform1i(uniform.location, values.GetInt(uniform.id));
        break;
    case GL_FLOAT_VEC4:
        SetVectors(uniform, values);
        break;
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, values.GetMatrix(uniform.id).data());
        break;
    default:
        break;
    }
}

} // namespace

// Needs a current GL context. GL starts with counter-clockwise front faces and dithering on, and
// both are changed once here for the device's lifetime.
GlDevice::GlDevice()
{
    glFrontFace(GL_CW);
    glDisable(GL_DITHER);
}

GlDevice::~GlDevice() = default;

void GlDevice::Draw(const DrawList& list, Ref<RenderTexture> target, std::optional<Color> clear,
                    std::optional<RectInt> within)
{
    const RectInt viewport = list.viewport();
    // `within` limits the clear here and each command in Execute. Without any overlap the target
    // isn't even bound.
    const std::optional<RectInt> cleared = within ? ScissorOverlap(viewport, *within) : viewport;
    if (!cleared) {
        return;
    }
    const PixelSize size = BindTarget(target);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);

    // A flat scene never touches the depth buffer, which saves a software driver a good part of its work.
    const bool withDepth = std::ranges::any_of(list.commands(), WritesDepth);
    if (clear) {
        glClearColor(clear->r, clear->g, clear->b, clear->a);
    }
    // Depth is cleared even when colour is kept, so a list that writes depth is never tested
    // against an earlier list's.
    Clear(*cleared, size, (clear ? GL_COLOR_BUFFER_BIT : 0) | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));

    // Only commands without a mesh read the stream, so a list with no indices uploads nothing.
    if (!list.indices().empty()) {
        m_stream.Stream(list.vertices(), list.indices());
    }
    for (const DrawCommand& command : list.commands()) {
        Execute(list, command, withDepth, within);
    }
}

// A kept picture of another size than the current screen counts as none, which is 0.
uint64_t GlDevice::keptGeneration() const
{
    return m_kept.size() == PixelSize{Screen::width(), Screen::height()} ? m_kept.generation() : 0;
}

void GlDevice::ShowKept()
{
    if (m_kept.generation() != 0) {
        m_kept.CopyToWindow();
    }
}

// The given target comes first, then m_screen, then the kept picture if the screen is kept, and
// last the window's own framebuffer. The size returned is that of whichever was bound.
PixelSize GlDevice::BindTarget(Ref<RenderTexture> target)
{
    const Ref<RenderTexture> texture = target ? target : m_screen;
    if (!texture && m_keepsScreen) {
        m_kept.BindAsTarget({Screen::width(), Screen::height()});
        return m_kept.size();
    }
    if (!texture) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return {Screen::width(), Screen::height()};
    }
    texture->Allocate();
    m_textures[texture].BindAsTarget(*texture);
    return {texture->width(), texture->height()};
}

void GlDevice::Clear(RectInt area, PixelSize targetSize, GLbitfield buffers)
{
    if (buffers != 0) {
        const bool whole = area == RectInt{0, 0, targetSize.width, targetSize.height};
        // glClear ignores the viewport but obeys the scissor, so a partial area has to be set as
        // one.
        SetScissor(whole ? std::nullopt : std::optional(area));
        // glClear also obeys the depth mask, and the last command drawn may have left it off,
        // which would leave old depth in place.
        glDepthMask(GL_TRUE);
        glClear(buffers);
    }
}

void GlDevice::Execute(const DrawList& list, const DrawCommand& command, bool withDepth, std::optional<RectInt> within)
{
    std::optional<RectInt> scissor = command.scissor;
    if (within) {
        // Without a scissor of its own the command gets `within` as it is. Two areas that don't
        // meet leave nothing to draw.
        scissor = scissor ? ScissorOverlap(*scissor, *within) : within;
        if (!scissor) {
            return;
        }
    }
    const Material& material = UsableMaterial(command);
    const Gl::Program& program = ProgramOf(*material.shader(), material.keywordBits());
    // Must come before any uniform is set, since glUniform calls write to the program in use.
    glUseProgram(program.name());
    if (!BindInputs(program, command, material)) {
        return;
    }
    glUniformMatrix4fv(program.worldToClip(), 1, GL_FALSE, list.worldToClip().data());
    glUniformMatrix4fv(program.objectToWorld(), 1, GL_FALSE, command.objectToWorld.data());
    Apply(material.renderState(), withDepth);
    SetScissor(scissor);

    command.mesh ? m_meshes[command.mesh].Bind(*command.mesh) : m_stream.Bind();
    if (command.arguments) {
        m_buffers[command.arguments].Bind(GL_DRAW_INDIRECT_BUFFER, *command.arguments);
        // The index count and offsets come from the bound arguments buffer, read from its start
        // because the pointer is null.
        glDrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_INT, nullptr);
    } else {
        // With an index buffer bound, the pointer is a byte offset into it: firstIndex 6 becomes
        // 24.
        glDrawElements(command.topology == Topology::Lines ? GL_LINES : GL_TRIANGLES,
                       static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(command.firstIndex * sizeof(uint32_t)));
    }
}

// A missing material becomes the plain one, while a missing shader or an unusable program becomes
// the error one. The error material is returned without that test, and Execute dereferences its
// shader, so it must have one.
Material& GlDevice::UsableMaterial(const DrawCommand& command)
{
    const Ref<Material> material = command.material ? command.material : BuiltinMaterial(BuiltinShader::Plain);
    const bool usable = material->shader() && Supports(*material->shader(), material->keywordBits());
    return usable ? *material : *BuiltinMaterial(BuiltinShader::Error);
}

Gl::Program& GlDevice::ProgramOf(Shader& shader, uint32_t keywordBits)
{
    // Each keyword combination is built once per shader. An unusable program stays in the map too,
    // so a broken shader isn't compiled again for every draw.
    return m_programs[&shader].try_emplace(keywordBits, shader.source(), keywordBits).first->second;
}

bool GlDevice::Supports(Shader& shader, uint32_t keywordBits)
{
    return ProgramOf(shader, keywordBits).usable();
}

// Returns false when a storage block has no buffer, and Execute then skips the draw. Uniforms set
// up to that point stay in the program.
bool GlDevice::BindInputs(const Gl::Program& program, const DrawCommand& command, const Material& material)
{
    GLint unit = 0;
    for (const Gl::Program::Uniform& uniform : program.uniforms()) {
        const PropertyBlock& values = BlockThatHas(uniform.id, command, material);
        if (uniform.type != GL_SAMPLER_2D) {
            SetNumbers(uniform, values);
            continue;
        }
        // The command's texture replaces a main texture from the material or the globals, but not
        // one that the command's own properties name.
        const bool replaced = uniform.id == kMainTextureProperty && command.texture && &values != command.properties;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        BindTexture(replaced ? command.texture : values.GetTexture(uniform.id));
        // A sampler takes the number of its texture unit, not the texture's name. Units are handed
        // out in the order in which samplers turn up.
        glUniform1i(uniform.location, unit++);
    }
    for (const Gl::Program::StorageBlock& block : program.storageBlocks()) {
        const Ref<GpuBuffer> buffer = BlockThatHas(block.id, command, material).GetBuffer(block.id);
        if (!buffer) {
            return false;
        }
        const GLuint name = m_buffers[buffer].Bind(GL_SHADER_STORAGE_BUFFER, *buffer);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, block.binding, name);
    }
    return true;
}

// White stands in for a missing or empty texture because multiplying by it leaves a colour
// unchanged.
void GlDevice::BindTexture(Ref<Texture> texture)
{
    if (!m_white) {
        m_white = Texture::FromBitmap(Bitmap(1, 1, Color::White()));
    }
    const Ref<Texture> shown = texture && texture->hasPixels() ? texture : m_white;
    m_textures[shown].Bind(*shown);
}

Bitmap GlDevice::ReadPixels(Ref<RenderTexture> target)
{
    const PixelSize size = BindTarget(target);
    Bitmap image(size.width, size.height);
    // Four bytes a pixel fit GL's default row alignment of four, so the rows arrive without
    // padding. GL delivers the bottom row first, hence the flip afterwards.
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    image.FlipVertically();
    return image;
}

// Counts programs rather than shaders: two shaders with 3 and 1 keyword combinations give 4. Later
// draws compile again what they need.
size_t GlDevice::DropCompiledShaders()
{
    size_t count = 0;
    for (const auto& [shader, programs] : m_programs) {
        count += programs.size();
    }
    m_programs.clear();
    return count;
}

void GlDevice::DropUnusedCopies()
{
    const auto isGone = [](const auto& entry) { return !entry.first; };
    // Textures also go when their object lives on without pixels. BindTexture or BindTarget makes
    // a new entry if one is used again.
    std::erase_if(m_textures, [](const auto& entry) { return !entry.first || !entry.first->hasPixels(); });
    std::erase_if(m_meshes, isGone);
    std::erase_if(m_buffers, isGone);
    std::erase_if(m_programs, isGone);
}

} // namespace Engine
