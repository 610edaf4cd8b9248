#include "game/guides/UnlockRules.h"

#include "game/guides/UnlockManager.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

namespace {

constexpr int32_t kMenuNotice = 100023;

} // namespace

bool AutoShowNotice::IsUnlock()
{
    return isShow && UnlockManager::sharedInstance().GetSystemUnlockState(kMenuNotice);
}

void AutoShowNotice::ShowUnlock()
{
    isShow = false;
    // The board takes its title from the row, as when its button opens it.
    WindowLink::Get().Open(WindowNames::NoticeWindow, DBConfig::MainMenu::Get(kMenuNotice));
}

} // namespace TansyGame
