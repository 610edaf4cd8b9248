/*
 * Puts a marker into the scene that logs the installation's id, shows it on an overlay, and raises
 * an event when it is torn down. The event is reached without a marker, so listeners can subscribe
 * before Ensure has made one.
 */
#include "launcher/screen/ApplicationStartupMarker.h"

#include "engine/assets/Resources.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/text/Label.h"
#include "kit/base/logging/LogFile.h"
#include "launcher/device/SoftID.h"

namespace Launcher {

ENGINE_REGISTER(ApplicationStartupMarker) {}

namespace {

/// A build machine may put its own here.
constexpr std::string_view kBuildTag = "??";

struct Actions {
    Event<> postStartup;
};

} // namespace

Ref<ApplicationStartupMarker> ApplicationStartupMarker::Ensure()
{
    const Ref<SceneObject> found = Scenes::Find(Name);
    return (found ? found : SceneObject::Create(Name))->GetOrAddComponent<ApplicationStartupMarker>();
}

std::string ApplicationStartupMarker::GetAppInstanceID()
{
    // Drops everything up to the first dash: "a-b-c" gives "b-c". Without a dash, npos + 1 wraps
    // to 0 and the whole tag stays.
    const std::string_view build = kBuildTag.substr(kBuildTag.find('-') + 1);
    return StringUtils::Format(kBuildTag.empty() ? "ID:{0}" : "ID:{0}-{1}", SoftID::id(), build);
}

Event<>& ApplicationStartupMarker::postStartupActions()
{
    return Service<Actions>().postStartup;
}

void ApplicationStartupMarker::OnCreate()
{
    const std::string id = GetAppInstanceID();
    // Ensure searches by this name, so the object must bear it however the component was added.
    sceneObject()->SetName(Name);
    ULogFile::sharedInstance().Log(id);
    if (const Ref<SceneObject> overlay = Resources::Load<SceneObject>("Default/UI/StartupMarker")) {
        overlay->CloneUnder(transform())->GetComponentInChildren<Label>()->SetText(id);
    }
}

void ApplicationStartupMarker::OnTeardown()
{
    Utils::PCall([] { postStartupActions().Raise(); });
    ULogFile::sharedInstance().Log("ApplicationStartupMarker.OnTeardown");
}

} // namespace Launcher
