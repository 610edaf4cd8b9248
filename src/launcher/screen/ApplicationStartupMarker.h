#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "launcher/Launcher.h"

#include <string>

namespace Launcher {

/// Stays in the boot scene, and so lives until the first change of scene. Shows the installation's id in a corner.
class ApplicationStartupMarker final : public Behaviour {
    ENGINE_TYPE(ApplicationStartupMarker, Behaviour);

public:
    static constexpr std::string_view Name = "ApplicationStartupMarker";

    /// Finds the marker, or makes it.
    static Ref<ApplicationStartupMarker> Ensure();

    static std::string GetAppInstanceID();

    /// Raised when the marker goes.
    static Event<>& postStartupActions();

protected:
    void OnCreate() override;
    void OnTeardown() override;
};

} // namespace Launcher
