/*
 * Relays Camera's static pre-cull and post-render events as begin and end notifications that add
 * the frame count and whether the frame is drawn. Both the relay and the pipeline settings are
 * reached through Service. Storing settings changes nothing in the relay, which raises its events
 * with or without them.
 */
#include "engine/render/cameras/CameraRendering.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/render/cameras/Camera.h"

namespace Engine {
namespace {

RenderContext CurrentContext()
{
    return {Time::frameCount(), Frame::isDrawn()};
}

/// Turns the cameras' own callbacks into the notifications, from the first time anyone asks for them.
struct Notifications {
    Notifications()
        : preCull(Camera::onAnyPreCull().Subscribe([this](Camera& camera) { begin.Raise(CurrentContext(), camera); })),
          postRender(
              Camera::onAnyPostRender().Subscribe([this](Camera& camera) { end.Raise(CurrentContext(), camera); }))
    {}

    Event<const RenderContext&, Camera&> begin;
    Event<const RenderContext&, Camera&> end;
    // Declared after the events, so the events exist before a handler can raise them and outlive
    // both subscriptions.
    Subscription preCull;
    Subscription postRender;
};

struct Pipeline {
    Ref<Object> settings;
};

} // namespace

Event<const RenderContext&, Camera&>& CameraRendering::onBegin()
{
    return Service<Notifications>().begin;
}

Event<const RenderContext&, Camera&>& CameraRendering::onEnd()
{
    return Service<Notifications>().end;
}

Ref<Object> CameraRendering::pipeline()
{
    return Service<Pipeline>().settings;
}

void CameraRendering::SetPipeline(Ref<Object> settings)
{
    Service<Pipeline>().settings = settings;
}

} // namespace Engine
