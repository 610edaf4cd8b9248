#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/collections/List.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace DBConfig {
class Item;
class MapsEffect;
} // namespace DBConfig

namespace TansyGame {

class LayerID;
class UIText;
class WindowsManager;

namespace Msg {
struct Item;
} // namespace Msg

} // namespace TansyGame

/// The helpers that only windows use, over the window manager. The registered manager also stands behind the
/// `WindowLink` through which the services, the battle and the helpers in CommonUtils.h reach the windows. Main thread
/// only.
namespace TansyGame::CommonUtils {

/// Installs the windows' `WindowLink` for the rest of the run. Each window manager does as it wakes.
void InstallWindowLink();

/// Also keeps the manager across scene loads.
void RegisterWindowManager(Ref<WindowsManager> manager);
Ref<WindowsManager> GetWindowManager();
/// Whether the lobby's main window is open.
bool IsMain();
bool IsCloseAllUIByLayer(Ref<LayerID> layer);

void OpenHelpWindow(int32_t titleId, int32_t tipsId);
/// Offers a guest to bind the account to a social one; does nothing for any other account.
void CheckAccountState();
void CloseOpenConfirmWindow();
void OpenItemChangeConfirmWindow(const Shared<Msg::Item>& from, const Shared<Msg::Item>& to, int32_t costNum,
                                 const Delegate<>& yesCallback = {}, const Delegate<>& noCallback = {});
void ShowRewardPreview(Ref<Transform> target, const List<Shared<Msg::Item>>& itemList);
void ShowItemInfo(Row<DBConfig::Item> item, bool isBag = false);
void ShowBuffInfo(Ref<Transform> target, Row<DBConfig::MapsEffect> effect);

/// Shows "held/needed", the first in red when it is too few. Returns whether it is enough.
bool ShowCostItemNode(Ref<Image> icon, Ref<UIText> valueText, int32_t itemId, int32_t needNum, bool showLimit = false,
                      bool hideHasNum = false);

} // namespace TansyGame::CommonUtils
