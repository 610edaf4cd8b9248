#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"

#include <span>

namespace Engine {

class GpuBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;

/// Drawing without a renderer.
namespace Drawing {

/// Shows the mesh in this frame, to every camera that sees the layer, at sorting layer and order 0. The mesh and the
/// material are read when the frame is drawn.
void DrawMesh(Ref<Mesh> mesh, const Matrix4x4& toWorld, Ref<Material> material, int32_t layer = 0, int32_t subMesh = 0);

/// The same for as many instances as `arguments` (IndirectArguments) asks for. The shader places them by
/// `gl_InstanceID`; they are shown or culled together, by `bounds`.
void DrawInstances(Ref<Mesh> mesh, Ref<Material> material, const Bounds& bounds, Ref<GpuBuffer> arguments,
                   int32_t layer = 0);

/// For a camera's onPostRender: a line of one pixel, in world space, over that camera's picture.
void DrawLine(Vector3 from, Vector3 to, Color color);
void DrawLineStrip(std::span<const Vector3> points, Color color);

/// Stretches `source` over `target`, or over the screen if that is null. A material gets it as its main texture.
/// Does nothing while there is no device, or in the callbacks of a frame that is not drawn.
void Copy(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material = nullptr);

} // namespace Drawing

} // namespace Engine
