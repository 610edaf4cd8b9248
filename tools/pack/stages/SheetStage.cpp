#include "engine/core/types/MathCodecs.h"
#include "engine/platform/Md5.h"
#include "engine/render/image/Png.h"
#include "engine/render/textures/Sprite.h"
#include "pack/Build.h"
#include "pack/art/Bitmaps.h"
#include "pack/art/Painter.h"
#include "pack/art/SystemFonts.h"
#include "pack/stages/Stages.h"
#include "tables/compiler/ContentError.h"

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

/// Enough for the smallest copy of a texture with mipmaps to keep its sprites apart.
constexpr int kSpriteMargin = 4;

/// One texture and the sprites on it.
struct Sheet {
    enum class Kind { Atlas, Sheet, Texture };

    Kind kind;
    std::string name;
    std::string path;
    std::string where;
    std::map<std::string, const Recipe*> pictures;
    SheetLayout layout;

    int margin() const { return kind == Kind::Texture ? 0 : kSpriteMargin; }
};

void AddPictures(Sheet& sheet, const Recipe& pictures)
{
    if (!pictures.Items().empty() || pictures.members().empty()) {
        pictures.Fail("expected a table of pictures by their names");
    }
    for (const auto& [name, picture] : pictures.members()) {
        if (const auto [other, isNew] = sheet.pictures.emplace(name, &picture); !isNew) {
            picture.Fail(fmt::format("the sprite '{}' is also made by {}", name, other->second->where()));
        }
    }
}

std::vector<Sheet> CollectSheets(Build& build)
{
    std::vector<Sheet> sheets;
    for (const Declaration* atlas : build.Declared("atlas")) {
        // Several scripts may add to one atlas.
        auto sheet = std::ranges::find(sheets, atlas->name, &Sheet::name);
        if (sheet == sheets.end()) {
            sheet = sheets.insert(sheet, {Sheet::Kind::Atlas, atlas->name, AtlasPath(atlas->name), atlas->where});
        }
        build.Attempt([&] { AddPictures(*sheet, atlas->recipe); });
    }
    for (const Declaration* sheet : build.Declared("sheet")) {
        sheets.push_back({Sheet::Kind::Sheet, StemOf(sheet->name), FullPath(sheet->name), sheet->where});
        build.Attempt([&] { AddPictures(sheets.back(), sheet->recipe); });
    }
    for (const Declaration* texture : build.Declared("texture")) {
        const std::string name = StemOf(texture->name);
        sheets.push_back(
            {Sheet::Kind::Texture, name, FullPath(texture->name), texture->where, {{name, &texture->recipe}}});
    }
    std::erase_if(sheets, [](const Sheet& sheet) { return sheet.pictures.empty(); });
    return sheets;
}

SheetLayout LayOut(const Sheet& sheet)
{
    std::vector<SheetLayout::Cell> cells;
    for (const auto& [name, picture] : sheet.pictures) {
        const Painter::Size size = Painter::SizeOf(*picture);
        cells.push_back({.width = size.width, .height = size.height});
    }
    const std::optional<SheetLayout> layout = PackOnShelves(cells, sheet.margin(), Painter::kMaxSide);
    if (!layout) {
        throw ContentError(sheet.where, fmt::format("'{}' does not fit on one texture; split it", sheet.name));
    }
    return *layout;
}

Bytes PaintSheet(const Sheet& sheet, Cache& cache)
{
    std::string inputs = fmt::format("sheet {} {}", sheet.margin(), SystemFonts::Stamp());
    for (const auto& [name, picture] : sheet.pictures) {
        inputs += picture->Fingerprint();
    }
    return cache.Get(inputs, [&] {
        std::vector<Surface> surfaces;
        for (const auto& [name, picture] : sheet.pictures) {
            surfaces.push_back(Painter::Paint(*picture));
        }
        return EncodePng(ComposeSheet(sheet.layout, surfaces, sheet.margin()));
    });
}

Value Numbers(const Recipe& list, size_t count)
{
    Value numbers;
    for (const Recipe& number : list.Items(count)) {
        numbers.Add(number.Number());
    }
    return numbers;
}

/// In the sheet's pixels from its bottom left corner, as sprites count them.
Value RectValue(const Sheet& sheet, const SheetLayout::Cell& cell)
{
    return Value::List{cell.x, sheet.layout.height - cell.y - cell.height, cell.width, cell.height};
}

/// The part of a cell that holds every pixel that is not clear, with one more pixel around it that a smooth filter
/// reads beside them, within the cell. Nothing when the picture is clear or fills the cell.
std::optional<SheetLayout::Cell> VisiblePart(const Bitmap& sheet, const SheetLayout::Cell& cell)
{
    int left = cell.width, right = -1, top = cell.height, bottom = -1;
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            if (sheet.At(cell.x + x, cell.y + y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, cell.width - 1);
    bottom = std::min(bottom + 1, cell.height - 1);
    if (left == 0 && top == 0 && right == cell.width - 1 && bottom == cell.height - 1) {
        return std::nullopt;
    }
    return SheetLayout::Cell{cell.x + left, cell.y + top, right - left + 1, bottom - top + 1};
}

Value SpriteFields(const Sheet& sheet, const Recipe& picture, const SheetLayout::Cell& cell)
{
    Value fields;
    fields.Set("texture", AssetReference(sheet.path, TypeOf<Texture>()));
    fields.Set("rect", RectValue(sheet, cell));
    fields.Set("pixelsPerUnit", picture.NumberOr("pixelsPerUnit", Sprite::kDefaultPixelsPerUnit));
    if (const Recipe* pivot = picture.Find("pivot")) {
        fields.Set("pivot", Numbers(*pivot, 2));
    }
    if (const Recipe* border = picture.Find("border")) {
        fields.Set("border", Numbers(*border, 4));
    }
    return fields;
}

Value TextureFields(const Sheet& sheet)
{
    // Atlases hold the interface, which a desktop window shows at less than half its size.
    Value fields = Value::Map{{"mipmaps", sheet.kind == Sheet::Kind::Atlas}};
    if (sheet.kind == Sheet::Kind::Texture && sheet.pictures.begin()->second->FlagOr("repeats", false)) {
        fields.Set("wrap", ToValue(TextureWrap::Repeat));
    }
    return fields;
}

/// A sheet whose frames marked `trimmed` keep only their visible parts, packed anew. A frame's rect keeps its size and
/// is placed so that its visible part lies where that part is kept: the rest of it lies over other frames or beyond the
/// texture, and what draws a sheet's frames draws their visible parts alone.
struct TrimmedSheet {
    SheetLayout layout;
    /// For each picture: the part of its cell that is kept, in the painted sheet.
    std::vector<SheetLayout::Cell> kept;
};

/// Between kept parts: each has a clear ring of its own already, which a smooth filter reads.
constexpr int kTrimmedMargin = 1;

std::optional<TrimmedSheet> TrimFrames(const Sheet& sheet, const Bitmap& painted)
{
    TrimmedSheet trimmed;
    bool isAnyTrimmed = false;
    std::vector<SheetLayout::Cell> sizes;
    auto cell = sheet.layout.cells.begin();
    for (const auto& [name, picture] : sheet.pictures) {
        const std::optional<SheetLayout::Cell> visible =
            picture->FlagOr("trimmed", false) ? VisiblePart(painted, *cell) : std::nullopt;
        isAnyTrimmed = isAnyTrimmed || visible.has_value();
        trimmed.kept.push_back(visible.value_or(*cell));
        sizes.push_back({.width = trimmed.kept.back().width, .height = trimmed.kept.back().height});
        ++cell;
    }
    if (!isAnyTrimmed) {
        return std::nullopt;
    }
    std::optional<SheetLayout> layout = PackOnShelves(sizes, kTrimmedMargin, Painter::kMaxSide);
    if (!layout) {
        throw ContentError(sheet.where, fmt::format("'{}' does not fit on one texture; split it", sheet.name));
    }
    trimmed.layout = std::move(*layout);
    return trimmed;
}

/// The kept parts with their margins, copied from the painted sheet, whose margins are wider.
Bitmap ComposeTrimmed(const TrimmedSheet& trimmed, const Bitmap& painted)
{
    Bitmap sheet(trimmed.layout.width, trimmed.layout.height);
    for (size_t index = 0; index < trimmed.kept.size(); ++index) {
        const SheetLayout::Cell& from = trimmed.kept[index];
        const SheetLayout::Cell& to = trimmed.layout.cells[index];
        for (int y = -kTrimmedMargin; y < from.height + kTrimmedMargin; ++y) {
            for (int x = -kTrimmedMargin; x < from.width + kTrimmedMargin; ++x) {
                sheet.At(to.x + x, to.y + y) = painted.At(from.x + x, from.y + y);
            }
        }
    }
    return sheet;
}

/// In the trimmed sheet's pixels from its bottom left corner.
Value TrimmedRectValue(const SheetLayout& layout, int x, int y, int width, int height)
{
    return Value::List{x, layout.height - y - height, width, height};
}

Asset MakeAsset(const Sheet& sheet, Cache& cache)
{
    Asset asset{sheet.path, AssetKind::Texture, sheet.where};
    Bytes png = PaintSheet(sheet, cache);
    // A sheet's frames are drawn by the thousand in a battle, so each is drawn only as far as it shows anything.
    const Bitmap pixels = sheet.kind == Sheet::Kind::Sheet ? DecodePng(png) : Bitmap();
    const std::optional<TrimmedSheet> trimmed = pixels.empty() ? std::nullopt : TrimFrames(sheet, pixels);
    if (trimmed) {
        png = cache.Get(fmt::format("trimmed sheet {} {}", kTrimmedMargin, Md5::Hex(ByteView(png))),
                        [&] { return EncodePng(ComposeTrimmed(*trimmed, pixels)); });
    }
    asset.objects.push_back({&TypeOf<Texture>(), sheet.name, TextureFields(sheet), std::move(png)});
    auto cell = sheet.layout.cells.begin();
    for (const auto& [name, picture] : sheet.pictures) {
        Value fields = SpriteFields(sheet, *picture, *cell);
        const auto index = static_cast<size_t>(cell - sheet.layout.cells.begin());
        if (trimmed) {
            const SheetLayout::Cell& kept = trimmed->kept[index];
            const SheetLayout::Cell& at = trimmed->layout.cells[index];
            fields.Set("rect", TrimmedRectValue(trimmed->layout, at.x - (kept.x - cell->x), at.y - (kept.y - cell->y),
                                                cell->width, cell->height));
            fields.Set("visibleRect", TrimmedRectValue(trimmed->layout, at.x, at.y, kept.width, kept.height));
        } else if (const std::optional<SheetLayout::Cell> visible =
                       pixels.empty() ? std::nullopt : VisiblePart(pixels, *cell)) {
            fields.Set("visibleRect", RectValue(sheet, *visible));
        }
        asset.objects.push_back({&TypeOf<Sprite>(), name, std::move(fields)});
        ++cell;
    }
    return asset;
}

/// Tells the client which sheet holds which sprite. An atlas is also a group, which it finds as "@<name>".
Value SpriteDatabase(const std::vector<Sheet>& sheets, bool ofAtlases)
{
    Value paths = Value::List();
    Value groups = Value::Map();
    Value sprites = Value::List();
    for (const Sheet& sheet : sheets) {
        if ((sheet.kind == Sheet::Kind::Atlas) != ofAtlases) {
            continue;
        }
        if (ofAtlases) {
            groups.Set(sheet.name, paths.size());
        }
        paths.Add(sheet.path);
        Value::Map names;
        for (const auto& [name, picture] : sheet.pictures) {
            names.push_back({name, Value::Map()});
        }
        sprites.Add(names);
    }
    return Value::Map{{"sheetPath2Index", paths}, {"sheetName2Index", groups}, {"sheetsDataList", sprites}};
}

/// The sizes of the single pictures, which the client may want before it has loaded them.
Value ImageSizes(const std::vector<Sheet>& sheets)
{
    const std::string root = FullPath("");
    Value sizes = Value::Map{{"root", root}};
    for (const Sheet& sheet : sheets) {
        if (sheet.kind == Sheet::Kind::Texture && sheet.path.starts_with(root)) {
            sizes.Set(sheet.path.substr(root.size()), Value::List{sheet.layout.width, sheet.layout.height});
        }
    }
    return sizes;
}

} // namespace

void MakeSheets(Build& build)
{
    std::vector<Sheet> sheets = CollectSheets(build);
    build.AttemptInParallel(sheets.size(), [&](size_t index) {
        sheets[index].layout = LayOut(sheets[index]);
        build.AddAsset(MakeAsset(sheets[index], build.cache()));
    });
    build.AddJson("SpriteDatabase.json", SpriteDatabase(sheets, false));
    build.AddJson("AtlasSpriteDatabase.json", SpriteDatabase(sheets, true));
    build.AddJson("ImageInfo.json", ImageSizes(sheets));
}

} // namespace Pack
