/*
 * Checks that a proxy component provides itself with a camera and relays that camera's cull and
 * render callbacks to its own listeners, in drawing order, until it is destroyed.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

using CameraProxies = Testing::KitTest;

TEST_F(CameraProxies, PassEachCallbackOnWithTheProxyUntilTornDown)
{
    const Ref<SceneObject> object = SceneObject::Create("eye");
    const Ref<CameraCallbackProxy> proxy = object->AddComponent<CameraCallbackProxy>();
    EXPECT_TRUE(proxy->camera()) << "the proxy adds the camera it serves";
    EXPECT_EQ(proxy->camera(), object->GetComponent<Camera>());

    std::vector<std::string> heard;
    // The three listeners share one log, so the comparison covers order and count; this one also
    // checks that the proxy passes itself.
    proxy->onPreCull.Add([&](CameraCallbackProxy& from) { heard.push_back(&from == proxy.get() ? "cull" : "?"); });
    proxy->onPreRender.Add([&](CameraCallbackProxy&) { heard.emplace_back("render"); });
    proxy->onPostRender.Add([&](CameraCallbackProxy&) { heard.emplace_back("after"); });
    RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"cull", "render", "after"}));

    DestroyNow(proxy);
    heard.clear();
    RunFrames(1);
    EXPECT_TRUE(heard.empty());
}

} // namespace
