/*
 * Acts as a user of real windows: paths are resolved to nodes, touches are injected as input, and
 * the run is stepped until the transitions are over. A tap by path goes through `TapNode`, which
 * finds the point, to `Press`, which touches it and then reads the log for repeated tips.
 * `WindowTest` loads the tables, makes the window manager and runs frames, in that order, at each
 * start.
 */
#include "support/game/WindowTest.h"

#include "engine/core/types/Codec.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/image/Png.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowSettings.h"
#include "game/ui/shell/RollUpTipsWindow.h"
#include "journey/client/Nodes.h"
#include "kit/core/assets/loading/AssetLoader.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace Testing {

using namespace TansyGame;

namespace {

/// Longer than any transition.
constexpr double kSettlingSeconds = 0.4;

} // namespace

Ref<WindowsManager> StartWindows()
{
    // The screen's size and the window settings are in place before the canvas and the manager
    // that work with them are made.
    Screen::SetSize(540, 1170);
    AssetLoader::LoadGlobalAsset("Assets/Resources/UI/Window/Windows.asset").asset.As<WindowSettings>()->Apply();
    const Ref<SceneObject> root = RectTransform::Create("UIRoot")->sceneObject();
    root->AddComponent<Canvas>();
    root->AddComponent<EventSystem>();
    const Ref<WindowsManager> manager = root->AddComponent<WindowsManager>();
    CommonUtils::RegisterWindowManager(manager);
    return manager;
}

void WindowPlayer::Settle()
{
    m_run.RunSeconds(kSettlingSeconds);
}

std::vector<std::string> WindowPlayer::TapNode(std::string_view path)
{
    const Value node = Journey::DescribeNode(*Node(path));
    // Asked before the touch, so that a covered node fails with the name of its obstacle and the
    // tap does not land on something else.
    if (!node["obstacle"].isNull()) {
        throw std::runtime_error(fmt::format("{} cannot be tapped: {}", path, node["obstacle"].ToString()));
    }
    return Press({FromValue<float>(node["x"]), FromValue<float>(node["y"])});
}

std::vector<std::string> WindowPlayer::Press(Vector2 screen)
{
    // Marked before the touch, so that tips from earlier taps do not count.
    const size_t mark = m_run.log.Mark();
    Input::Inject(InputEvent::PointerDown(screen));
    // Running the game between press and release lets it see the finger down before it goes up.
    m_run.RunFrames();
    Input::Inject(InputEvent::PointerUp(screen));
    Settle();

    constexpr std::string_view kLogged = RollUpTipsWindow::kLogged;
    std::map<std::string, int> risen;
    std::vector<std::string> twice;
    for (const std::string& entry : m_run.log.Since(mark, kLogged)) {
        // A log entry may carry text ahead of the marker; the tip's words are what follows it.
        std::string words = entry.substr(entry.find(kLogged) + kLogged.size());
        // Only the step from 1 to 2 reports, so words that rise three times are still listed once.
        if (++risen[words] == 2) {
            twice.push_back(std::move(words));
        }
    }
    return twice;
}

bool WindowPlayer::Exists(std::string_view path)
{
    return Journey::FindNode(path) != nullptr;
}

Ref<RectTransform> WindowPlayer::Node(std::string_view path)
{
    const Ref<RectTransform> node = Journey::FindNode(path).As<RectTransform>();
    if (!node) {
        throw std::runtime_error(fmt::format("There is no active node at {}", path));
    }
    return node;
}

std::string WindowPlayer::TextOf(std::string_view path)
{
    return FromValue<std::string>(Journey::DescribeNode(*Node(path))["text"]);
}

std::string WindowPlayer::SpriteOf(std::string_view path)
{
    const Ref<Image> image = Node(path)->GetComponent<Image>();
    return image->sprite() ? image->sprite()->name() : std::string();
}

// Both nodes are measured in screen coordinates, so they may have different parents. With edges at
// 100 and 300 and a middle at 150, the share is 50 / 200 = 0.25. A middle outside the span gives
// less than 0 or more than 1.
float WindowPlayer::ShareAcross(std::string_view along, std::string_view path)
{
    const Ref<RectTransform> span = Node(along);
    const Ref<RectTransform> node = Node(path);
    const float left = span->LocalToScreen(span->rect().min()).x;
    const float right = span->LocalToScreen(span->rect().max()).x;
    return (node->LocalToScreen(node->rect().center()).x - left) / (right - left);
}

void WindowPlayer::Screenshot(std::string_view name)
{
    if (const char* folder = std::getenv("BRIGHTMOOR_SHOTS")) {
        std::filesystem::create_directories(folder);
        SavePng(CaptureScreen(), fmt::format("{}/{}.png", folder, name));
    }
}

void WindowTest::Start(const InlineTables& tables)
{
    LoadSampleTables(tables);
    manager = StartWindows();
    RunFrames();
}

void WindowTest::RestartWith(const std::map<std::string, std::string>& files, const InlineTables& tables)
{
    // Without files there is nothing to pack, which spares the test that step.
    if (files.empty()) {
        RestartWithAssets(*this);
    } else {
        RestartWithContent(files);
    }
    // The restart ended the run that the old windows lived in, so `manager` is replaced here and a
    // reference kept from before must not be used.
    Start(tables);
}

} // namespace Testing
