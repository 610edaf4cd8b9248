#pragma once

#include "engine/ui/RectTransform.h"
#include "game/ui/framework/WindowsManager.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// In a run that has the asset system and the tables, makes and registers a window manager like that of the
/// scene "Login", but opens no window.
Engine::Ref<TansyGame::WindowsManager> StartWindows();

/// The player's hands and eyes, for any fixture that has windows. Paths are those of journeys:
/// "ConfirmWindow/BtnYes". A path that finds no active node throws.
class WindowPlayer {
public:
    explicit WindowPlayer(TestRun& run) : m_run(run) {}

    /// Runs frames until the transitions are over.
    void Settle();
    /// Touches the node's middle and settles. Throws when something keeps the touch from it. A tap answers with
    /// each tip once at most: the test fails where the same words rise twice before the tap settles.
    void Tap(std::string_view path) { ExpectEachTipOnce(TapNode(path), path); }
    void TapAt(Engine::Vector2 screen)
    {
        ExpectEachTipOnce(Press(screen), fmt::format("the point ({}, {})", screen.x, screen.y));
    }

    static bool Exists(std::string_view path);
    static Engine::Ref<Engine::RectTransform> Node(std::string_view path);
    /// What the first label on or below the node reads, without its tags.
    static std::string TextOf(std::string_view path);
    /// The node's component of that class, or null.
    template <class T>
    static Engine::Ref<T> Get(std::string_view path)
    {
        return Node(path)->GetComponent<T>();
    }
    /// The name of the sprite of the node's image; empty without a sprite.
    static std::string SpriteOf(std::string_view path);
    /// How far across the node `along` the middle of the node `path` stands on the screen: 0 at its left edge, 1 at
    /// its right.
    static float ShareAcross(std::string_view along, std::string_view path);

    /// Saves "<name>.png" into the folder that BRIGHTMOOR_SHOTS names; does nothing without one.
    static void Screenshot(std::string_view name);

private:
    /// Taps the node, and returns the words of each tip that rose more than once meanwhile.
    std::vector<std::string> TapNode(std::string_view path);
    /// Touches the point and settles, and returns the words of each tip that rose more than once meanwhile.
    std::vector<std::string> Press(Engine::Vector2 screen);
    static void ExpectEachTipOnce(const std::vector<std::string>& twice, std::string_view tapped)
    {
        for (const std::string& words : twice) {
            ADD_FAILURE() << "The tip \"" << words << "\" rose twice for one tap on " << tapped;
        }
    }

    TestRun& m_run;
};

/// A test of real windows from the packed sample content, in English, with the sample tables.
class WindowTest : public AssetTest, public WindowPlayer {
protected:
    WindowTest() : WindowPlayer(static_cast<TestRun&>(*this)) { Start({}); }

    /// Starts again with these files packed over the content, and these tables in place of the sample's.
    void RestartWith(const std::map<std::string, std::string>& files, const InlineTables& tables = {});

    /// Opens a window and settles.
    template <class... Args>
    Engine::Ref<TansyGame::Window> Open(Engine::Ref<TansyGame::WindowID> id, const Args&... args)
    {
        manager->Open(id, args...);
        Settle();
        return id->windowInstance();
    }

    Engine::Ref<TansyGame::WindowsManager> manager;

private:
    void Start(const InlineTables& tables);
};

} // namespace Testing
