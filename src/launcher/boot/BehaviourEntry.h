#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/host/ExitCodes.h"
#include "launcher/Launcher.h"
#include "launcher/boot/LongPressChecker.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
}

namespace OrvenKit {
class IBehaviour;
}

namespace Launcher {

/// The one component of the boot scene. It prepares the process, shows the loading screen, waits for the services and
/// the default bundles, and then makes the game's entry object, to which it hands the engine's callbacks.
class BehaviourEntry : public Behaviour {
    ENGINE_TYPE(BehaviourEntry, Behaviour);

public:
    /// The boot scene's settings that others read. They are the defaults until the boot component has woken.
    struct Published {
        std::string RevisionTag;
        bool EnableEditorSeparatedAtlasSprite = true;
        bool EditorUseBundle = false;
        bool EnableAudioMiddleware = false;
        bool IsEditorApplication = false;
    };

    static const Published& published();

    /// Finds or makes the console on the screen and the development aids beside it, and switches them on or off.
    static void ActiveIngameDebugConsole(bool enable);

    /// Saves the preferences and asks the engine to quit with that exit code. A run that has not ended five seconds
    /// later is aborted; where Global.cfg says "exit_via_kill_proccess", it ends at once without its teardown.
    static void Quit(ExitCode code = ExitCode::Played);
    /// Logged by `Quit`, with whether the process is killed and the exit code.
    static constexpr std::string_view kExitLine = "Exit Application: kill = {0}, code = {1}";

    /// The entry object. Null before the launch, and when that failed.
    Ref<IBehaviour> main() const { return m_main; }

protected:
    virtual void Initialize();
    virtual void SetRandomSeed();
    virtual std::string GetPackageName() const;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;
    void OnTeardown() override;

private:
    void LogIdentity() const;
    void ApplySettings() const;
    /// With debug output on, the immediate-mode debug pass of every frame reaches the entry object.
    void SetupDebugGUI();
    void ReleaseSplashAfterStartup();

    Routine Start();
    Routine Load();
    void LaunchGame();

    std::string m_entryName = "Main";
    std::string m_revisionTag;
    bool m_enableDevelopmentDebugLog = true;
    bool m_enableEditorSeparatedAtlasSprite = true;
    bool m_editorUseBundle = false;
    bool m_enableAudioMiddleware = false;
    bool m_autoCrashIfStuck30s = false;
    std::vector<Ref<Sprite>> m_splashSprites;

    Ref<IBehaviour> m_main;
    LongPressChecker m_longPress;
};

} // namespace Launcher
