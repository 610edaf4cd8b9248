#pragma once

// What the source file of nearly every window and widget needs. Not for headers.

#include "engine/core/types/Fields.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/tables/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/UIWindow.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/UIExtension.h"
#include "game/ui/widgets/UIText.h"
