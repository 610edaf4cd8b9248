#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {

class Camera;

/// What a camera's rendering is done in.
struct RenderContext {
    int32_t frame = 0;
    /// False in a frame whose picture nobody will see; the camera's callbacks still come.
    bool isDrawn = true;
};

/// The begin and end of every camera's rendering, with its context, for whoever changes a camera just for its
/// picture. They come in the frame's drawing phase, around the camera's own callbacks.
namespace CameraRendering {

Event<const RenderContext&, Camera&>& onBegin();
Event<const RenderContext&, Camera&>& onEnd();

/// The settings of the render pipeline that cameras render through, or null when they render by themselves. Those who
/// bracket a camera's rendering take these notifications under a pipeline and the camera's own callbacks without one.
Ref<Object> pipeline();
void SetPipeline(Ref<Object> settings);

} // namespace CameraRendering

} // namespace Engine
