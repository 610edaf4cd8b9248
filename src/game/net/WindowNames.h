#pragma once

#include <string_view>

/// The names of the game's windows, by which the services below the interface open and close them through
/// `WindowLink`: `WindowLink::Get().Open(WindowNames::MailWindow, mail)`.
namespace TansyGame::WindowNames {

#define WINDOW_ID(Name) inline constexpr std::string_view Name = #Name;
#include "game/net/WindowIDs.inc"
#undef WINDOW_ID

} // namespace TansyGame::WindowNames
