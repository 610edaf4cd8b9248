/*
 * Looks parts of a cell up by path and fills them, with the lookups passing null on for a missing
 * cell. The text and sprite setters test what they got before touching it, so a window can fill
 * cells of differing layouts without checking each part itself.
 */
#include "game/ui/battle/BattleCells.h"

#include "game/ui/UI.h"
#include "game/ui/widgets/UINodes.h"

namespace TansyGame::BattleCells {

Ref<Transform> Part(Ref<Transform> cell, std::string_view path)
{
    return cell ? cell->Find(path) : nullptr;
}

Ref<Image> ImageOf(Ref<Transform> cell, std::string_view path)
{
    return UINodes::ComponentAt<Image>(cell, path);
}

Ref<UIText> TextOf(Ref<Transform> cell, std::string_view path)
{
    return UINodes::ComponentAt<UIText>(cell, path);
}

void Show(Ref<Transform> cell, std::string_view path, bool shown)
{
    UIExtension::Show(Part(cell, path), shown);
}

void SetText(Ref<Transform> cell, std::string_view path, std::string_view text)
{
    if (const Ref<UIText> label = TextOf(cell, path)) {
        label->SetText(text);
    }
}

void SetBattleSprite(Ref<Image> image, std::string_view sprite)
{
    if (image) {
        UISprites::SetSprite(image, kAtlas, sprite);
    }
}

void KeepBattleSprites(Ref<Engine::Object> owner, std::initializer_list<std::string_view> sprites)
{
    for (const std::string_view sprite : sprites) {
        UISprites::KeepSprite(owner, kAtlas, sprite);
    }
}

// An empty path leaves the image's present sprite in place and does not clear it, so a reused cell
// keeps its former picture.
void SetConfigSprite(Ref<Image> image, std::string_view path)
{
    if (image && !path.empty()) {
        CommonUtils::SetSpriteByConfigPath(image, path);
    }
}

} // namespace TansyGame::BattleCells
