#pragma once

#include "engine/core/Ref.h"
#include "engine/render/device/GlProgram.h"
#include "engine/render/device/GlResources.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/materials/RenderState.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace Engine {

class DrawList;
class Material;
class PropertyBlock;
class Shader;
struct DrawCommand;

/// Turns draw lists into OpenGL calls. It makes its copy of a texture, mesh, buffer or shader when that is first drawn
/// with, and drops it when the object is gone. Needs the window's context for its whole life.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();

    /// From now on "the screen" is this texture; null goes back to the window.
    void RedirectScreen(Ref<RenderTexture> texture) { m_screen = texture; }

    /// While set, the window's screen is a picture that the device keeps of the window's size, drawn into in
    /// places and then shown whole (ShowKept); the window's own picture is lost at each present.
    void KeepScreen(bool keeps) { m_keepsScreen = keeps; }
    /// Shows the kept picture in the window.
    void ShowKept();
    /// Changes whenever what the kept picture held is lost; 0 while there is none of the screen's size.
    uint64_t keptGeneration() const;

    /// A null target is the screen. The clear colour fills the list's viewport. With an area, only the pixels within
    /// it are touched.
    void Draw(const DrawList& list, Ref<RenderTexture> target, std::optional<Color> clear,
              std::optional<RectInt> within = {});
    Bitmap ReadPixels(Ref<RenderTexture> target);
    /// Compiles it, if that has not happened yet.
    bool Supports(Shader& shader, uint32_t keywordBits);
    void DropUnusedCopies();
    /// Forgets every compiled shader, which is compiled again when next drawn with. Gives how many there were.
    size_t DropCompiledShaders();
    /// Waits until all that was submitted is drawn.
    void Finish() { glFinish(); }

private:
    PixelSize BindTarget(Ref<RenderTexture> target);
    void Clear(RectInt area, PixelSize targetSize, GLbitfield buffers);
    void Execute(const DrawList& list, const DrawCommand& command, bool withDepth, std::optional<RectInt> within);
    Gl::Program& ProgramOf(Shader& shader, uint32_t keywordBits);
    Material& UsableMaterial(const DrawCommand& command);
    bool BindInputs(const Gl::Program& program, const DrawCommand& command, const Material& material);
    void BindTexture(Ref<Texture> texture);

    Ref<RenderTexture> m_screen;
    bool m_keepsScreen = false;
    Gl::ScreenCopy m_kept;
    Ref<Texture> m_white;
    Gl::Geometry m_stream;
    std::unordered_map<Ref<Texture>, Gl::TextureCopy> m_textures;
    std::unordered_map<Ref<Mesh>, Gl::Geometry> m_meshes;
    std::unordered_map<Ref<GpuBuffer>, Gl::BufferCopy> m_buffers;
    std::unordered_map<Ref<Shader>, std::map<uint32_t, Gl::Program>> m_programs;
};

} // namespace Engine
