/*
 * Holds the link through which other code reaches the windows, and the answers given until another
 * is installed. The base class opens and shows nothing, and its queries answer as if no window
 * existed. Get looks the link up at each call, so callers see a replacement from their next Get
 * on.
 */
#include "game/net/WindowLink.h"

#include "engine/core/Service.h"

#include <utility>

namespace TansyGame {

namespace {

struct InstalledLink {
    std::unique_ptr<WindowLink> link = std::make_unique<WindowLink>();
};

} // namespace

WindowLink& WindowLink::Get()
{
    return *Engine::Service<InstalledLink>().link;
}

// The link must not be null, since Get dereferences it unchecked. The caller owns the old one, and
// references to it from Get last only as long as it does.
std::unique_ptr<WindowLink> WindowLink::Install(std::unique_ptr<WindowLink> link)
{
    return std::exchange(Engine::Service<InstalledLink>().link, std::move(link));
}

bool WindowLink::OpenWith(std::string_view /*window*/, Args /*args*/)
{
    return false;
}

void WindowLink::OpenOrRefreshWith(std::string_view /*window*/, Args /*args*/) {}

bool WindowLink::OpenOrRefreshClassWith(std::string_view /*windowClass*/, Args /*args*/)
{
    return false;
}

void WindowLink::Close(std::string_view /*window*/) {}

void WindowLink::Load(std::string_view /*window*/) {}

bool WindowLink::CanOpen(std::string_view /*window*/) const
{
    return false;
}

void WindowLink::CloseTopLayer() {}

bool WindowLink::HasManager() const
{
    return false;
}

bool WindowLink::IsOpen(std::string_view /*window*/) const
{
    return false;
}

bool WindowLink::IsTopLayerClear() const
{
    // With no windows, none can be open on the top layer.
    return true;
}

std::optional<WindowLink::WindowState> WindowLink::WindowOfClass(std::string_view /*windowClass*/) const
{
    return std::nullopt;
}

void WindowLink::Unfade() {}

bool WindowLink::StopWaiting(int32_t /*token*/)
{
    return false;
}

bool WindowLink::FlyIcons()
{
    return false;
}

void WindowLink::ShowTips(Text /*text*/, bool /*isLog*/) {}

bool WindowLink::isConfirmWindowOpen() const
{
    return false;
}

void WindowLink::OpenConfirmWindow(Question /*question*/) {}

void WindowLink::CloseConfirmWindow() {}

} // namespace TansyGame
