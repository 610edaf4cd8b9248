/*
 * Fills in the hooks that Window calls around its transitions, running a subclass's own hook under
 * a guard beside the upkeep that windows share. Opening fits the window to its layer and, once
 * open, tells the guides; closing ends the subscriptions, then stops the effects and posts a
 * sprite sweep. Teardown ends the subscriptions again, as the window may be destroyed while open.
 */
#include "game/ui/framework/UIWindow.h"

#include "engine/core/Application.h"
#include "engine/core/types/Fields.h"
#include "engine/render/Screen.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/tools/UISprites.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "objects/vfx/GOU_VFXPlayer.h"

namespace TansyGame {

namespace {

// Exact as a float, and so is 1080 / 1920, which lets `CheckSafeArea` compare with ==.
constexpr float kNineToSixteen = 0.5625F;

} // namespace

ENGINE_REGISTER(UIWindow)
{
    ENGINE_FIELDS(m_isAdaptive, m_safeSize);
}

void UIWindow::Close()
{
    windowsManager()->Close(windowID());
}

void UIWindow::WhileOpen(Subscription subscription)
{
    m_whileOpen.push_back(std::move(subscription));
}

void UIWindow::OnInvokeBeforeOpen()
{
    Utils::PCall([this] {
        FixSize();
        OnBeforeOpen();
        CheckSafeArea();
    });
}

void UIWindow::OnInvokeAfterOpen()
{
    Utils::PCall([this] { OnAfterOpen(); });
    // Outside the guard, so the guide is told even when `OnAfterOpen` threw.
    if (const Ref<WindowID> id = windowID(); id && GuideSystem::valid()) {
        GuideSystem::sharedInstance().BeginGuideByOpenWindow(id->name());
    }
}

Ref<GOUtility::GOU_VFXPlayer> UIWindow::vfxPlayer()
{
    return sceneObject()->GetOrAddComponent<GOUtility::GOU_VFXPlayer>();
}

void UIWindow::OnInvokeBeforeClose()
{
    // Taken out first: a hook may open the window again and subscribe anew.
    m_whileOpen.clear();
    Utils::PCall([this] { OnBeforeClose(); });
}

void UIWindow::OnInvokeAfterClose()
{
    Utils::PCall([this] { OnAfterClose(); });
    // Looked up rather than taken from `vfxPlayer()`, which would add a player to a window that
    // never used one.
    if (const Ref<GOUtility::GOU_VFXPlayer> player = GetComponent<GOUtility::GOU_VFXPlayer>()) {
        player->StopAllBindedVFX(true);
    }
    // Read now and captured by value: the posted action must not touch the window.
    const bool wasOnTop = windowID() && windowID()->layerID == LayerIDsStatic::TopLayer();
    DeferredActionQueue::PostSmoothAction([wasOnTop] {
        UISprites::Sweep(false);
        if (wasOnTop && ADPushManager::valid()) {
            ADPushManager::sharedInstance().Push();
        }
    });
}

void UIWindow::OnTeardown()
{
    m_whileOpen.clear();
    // Guarded, so that a throw still lets `Window::OnTeardown` stop the transition.
    Utils::PCall([this] { OnDispose(); });
    Window::OnTeardown();
    if (!Application::isQuitting()) {
        DeferredActionQueue::PostSmoothAction([] { UISprites::Sweep(true); });
    }
}

void UIWindow::FixSize()
{
    const Ref<RectTransform> rect = rectTransform();
    rect->SetPivot({0, 0});
    rect->SetLocalScale({1, 1, 1});
    rect->Stretch();
}

void UIWindow::CheckSafeArea()
{
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    if (m_isAdaptive && aspect == kNineToSixteen) {
        const Ref<RectTransform> rect = rectTransform();
        // The exchange leaves zero: with 120, the first opening adds 120 and later ones nothing.
        rect->SetOffsetMax(rect->offsetMax() + Vector2(0, std::exchange(m_safeSize, 0)));
    }
}

} // namespace TansyGame
