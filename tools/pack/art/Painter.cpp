/*
 * Paints a picture by walking its layers in order and handing each to the function that its "kind"
 * selects. A group runs the same walk on a surface of its own, applies its effects there and then
 * draws the result onto its parent, so groups may nest. Each layer function first declares the
 * keys it accepts, then reads its values and leaves the pixels to Shape, PaintNoise, SystemFonts
 * or Surface. ReadFill and ReadColor turn the recipe's colours into ink for all of them.
 */
#include "pack/art/Painter.h"

#include "engine/ui/text/FontFace.h"
#include "pack/art/Bitmaps.h"
#include "pack/art/Effects.h"
#include "pack/art/SystemFonts.h"

#include <algorithm>

namespace Pack::Painter {
namespace {

constexpr float kMaxOutline = 32;
constexpr int kMaxBlur = 256;
constexpr int kMaxTextSize = 256;

struct Box {
    Point low, high;

    Point size() const { return high - low; }
    Point centre() const { return (low + high) * 0.5f; }
};

/// What every kind of layer has.
struct Layer {
    const Recipe& recipe;
    Blend blend = Blend::Over;
    float opacity = 1;

    // Takes the keys by value, so that those shared by all layers can be added to the kind's own.
    void Allow(std::vector<std::string_view> keys) const
    {
        keys.insert(keys.end(), {"blend", "opacity", "kind"});
        recipe.Allow(keys);
    }
};

Point ReadPoint(const Recipe& point)
{
    return {point.Items(2)[0].Number(), point.Items(2)[1].Number()};
}

Point PointOr(const Recipe& recipe, std::string_view key, Point fallback)
{
    const Recipe* point = recipe.Find(key);
    return point ? ReadPoint(*point) : fallback;
}

Box ReadBox(const Recipe& box)
{
    const std::vector<Recipe>& numbers = box.Items(4);
    const Point corner{numbers[0].Number(), numbers[1].Number()};
    const Point size{numbers[2].Number(), numbers[3].Number()};
    // Ellipses and gradients divide by these extents, so a flat box must not get through.
    if (size.x <= 0 || size.y <= 0) {
        box.Fail("a box needs a width and a height");
    }
    return {corner, corner + size};
}

/// The largest placement of a picture inside a box, in its middle.
Placement Fit(const Surface& picture, const Box& box)
{
    const Point size = picture.centre() * 2;
    // The smaller ratio keeps the proportions: a 100 by 50 picture in a 200 by 200 box gets min(2,
    // 4) = 2 and becomes 200 by 100.
    const float scale = std::min(box.size().x / size.x, box.size().y / size.y);
    return {picture.centre(), box.centre(), {scale, scale}};
}

// The kind is a template parameter so that each instance has the plain signature that the table in
// PaintLayers needs.
template <Shape::Kind kind>
void PaintShape(Surface& surface, const Layer& layer)
{
    const Recipe& recipe = layer.recipe;
    constexpr bool hasBox = kind == Shape::Kind::Box || kind == Shape::Kind::Ellipse;
    layer.Allow({hasBox ? "box" : "points", "fill", "radius", "grow", "stroke", "blur"});

    Shape shape{.kind = kind,
                .radius = recipe.NumberOr("radius", 0),
                .grow = recipe.NumberOr("grow", 0),
                .stroke = recipe.NumberOr("stroke", 0),
                .blur = recipe.NumberOr("blur", 0)};
    if (hasBox) {
        const Box box = ReadBox(recipe["box"]);
        shape.points = {box.low, box.high};
    } else {
        std::ranges::transform(recipe["points"].Items(), std::back_inserter(shape.points), ReadPoint);
    }
    // Has to come before low() and high(), which look for the smallest and largest of the points
    // and cannot do so in an empty list.
    if (shape.points.size() < 2) {
        recipe.Fail("a line or a polygon needs two points or more");
    }
    // The fill spans the bounds of the points alone. What grow and blur add outside them takes the
    // end colours of a linear gradient running that way.
    shape.Paint(surface, ReadFill(recipe["fill"], shape.low(), shape.high()), layer.blend, layer.opacity);
}

void PaintBlotches(Surface& surface, const Layer& layer)
{
    const Recipe& recipe = layer.recipe;
    layer.Allow({"cell", "seed", "fill"});
    // The lower limit of 1 matters because PaintNoise divides by the cell's size.
    PaintNoise(surface, recipe["cell"].Number(1, kMaxSide), recipe["seed"].Integer(0, INT32_MAX),
               ReadFill(recipe["fill"], {}, surface.centre() * 2), layer.blend, layer.opacity);
}

void PaintEmoji(Surface& surface, const Layer& layer)
{
    const Recipe& recipe = layer.recipe;
    layer.Allow({"text", "box", "turn", "flip", "standing"});
    const Surface emoji = SystemFonts::DrawEmoji(recipe["text"]);
    const Box box = ReadBox(recipe["box"]);
    Placement placement = Fit(emoji, box);
    if (recipe.FlagOr("standing", false)) {
        // Moves the emoji from the middle of the box to its floor. With the floor at 100 and a
        // drawn height of 40, its centre goes to 80.
        placement.to.y = box.high.y - emoji.centre().y * placement.scale.y;
    }
    // A negative scale mirrors about the placement's origin, which Fit put at the emoji's centre,
    // so it stays in place.
    placement.scale.x *= recipe.FlagOr("flip", false) ? -1 : 1;
    placement.degrees = recipe.NumberOr("turn", 0);
    surface.Draw(emoji, placement, layer.blend, layer.opacity);
}

void PaintText(Surface& surface, const Layer& layer)
{
    const Recipe& recipe = layer.recipe;
    layer.Allow({"text", "font", "box", "fill"});
    const Box box = ReadBox(recipe["box"]);
    // Drawn at one and a half times the box's height, within limits, and then scaled by Fit: a box
    // 40 high asks for size 60. The final size comes from Fit, not from this number.
    const int size = static_cast<int>(std::clamp(box.size().y * 1.5f, 1.0f, float{kMaxTextSize}));
    Surface text = SystemFonts::DrawText(*SystemFonts::Open(recipe["font"]), recipe["text"].Text(), size);
    // The gradient spans the text's own surface, so it is scaled along with the letters.
    Effects::Refill(text, ReadFill(recipe["fill"], {}, text.centre() * 2));
    surface.Draw(text, Fit(text, box), layer.blend, layer.opacity);
}

// The order is fixed, whatever order the recipe lists them in. The hue turns before the tint, and
// both come before the outline, so neither alters the colours added after it. The shadow takes its
// silhouette from the outlined figure, and the blur softens everything together.
void ApplyEffects(Surface& surface, const Recipe& group)
{
    // Either key may stand alone; the other then defaults to no turn or to full strength.
    if (group.Find("hue") || group.Find("saturation")) {
        Effects::Recolour(surface, group.NumberOr("hue", 0), group.NumberOr("saturation", 1));
    }
    if (const Recipe* tint = group.Find("tint")) {
        Effects::Tint(surface, ReadColor(*tint));
    }
    if (const Recipe* outline = group.Find("outline")) {
        ApplyOutline(surface, *outline);
    }
    if (const Recipe* shadow = group.Find("shadow")) {
        const std::vector<Recipe>& parts = shadow->Items(4);
        const Point offset{parts[0].Number(), parts[1].Number()};
        Effects::Shadow(surface, offset, parts[2].Integer(0, kMaxBlur), ReadColor(parts[3]));
    }
    if (const Recipe* blur = group.Find("blur")) {
        Effects::Blur(surface, blur->Integer(0, kMaxBlur));
    }
}

// Declared early because groups and layers call each other.
void PaintLayers(Surface& surface, const Recipe& parent);

void PaintGroup(Surface& surface, const Layer& layer)
{
    const Recipe& recipe = layer.recipe;
    layer.Allow({"hue", "saturation", "tint", "outline", "shadow", "blur", "pivot", "scale", "turn", "move"});
    // As large as the parent, so a group's layers use the same coordinates. Whatever they paint
    // outside is lost before the group is moved or scaled.
    Surface group(surface.width(), surface.height());
    PaintLayers(group, recipe);
    ApplyEffects(group, recipe);

    const Point pivot = PointOr(recipe, "pivot", surface.centre());
    // The pivot is the point that scaling and turning leave in place; the move then shifts where
    // it lands.
    const Placement placement{pivot, pivot + PointOr(recipe, "move", {}), PointOr(recipe, "scale", {1, 1}),
                              recipe.NumberOr("turn", 0)};
    surface.Draw(group, placement, layer.blend, layer.opacity);
}

void PaintLayers(Surface& surface, const Recipe& parent)
{
    // Later layers are painted onto the result of earlier ones, which "inside" and "erase" depend
    // on.
    for (const Recipe* recipe : parent.FlatItems()) {
        Layer layer{*recipe};
        if (const Recipe* blend = recipe->Find("blend")) {
            layer.blend = blend->Choose<Blend>(
                {{"over", Blend::Over}, {"add", Blend::Add}, {"inside", Blend::Inside}, {"erase", Blend::Erase}});
        }
        if (const Recipe* opacity = recipe->Find("opacity")) {
            layer.opacity = opacity->Number(0, 1);
        }
        const auto paint = (*recipe)["kind"].Choose<void (*)(Surface&, const Layer&)>({
            {"rect", PaintShape<Shape::Kind::Box>},
            {"ellipse", PaintShape<Shape::Kind::Ellipse>},
            {"polygon", PaintShape<Shape::Kind::Polygon>},
            {"line", PaintShape<Shape::Kind::Line>},
            {"noise", PaintBlotches},
            {"emoji", PaintEmoji},
            {"text", PaintText},
            {"group", PaintGroup},
        });
        paint(surface, layer);
    }
}

std::vector<Gradient::Stop> ReadStops(const Recipe& gradient)
{
    const std::vector<Recipe>& items = gradient.Items();
    if (items.size() < 2) {
        gradient.Fail("a gradient needs two colours or more");
    }
    std::vector<Gradient::Stop> stops;
    for (const Recipe& item : items) {
        if (item.isText()) {
            // A bare colour is placed by its index, so three colours lie at 0, 0.5 and 1. Every
            // item adds one stop, which makes the number of stops so far that index.
            stops.push_back({static_cast<float>(stops.size()) / static_cast<float>(items.size() - 1), ReadColor(item)});
        } else {
            stops.push_back({item.Items(2)[0].Number(), ReadColor(item.Items(2)[1])});
        }
    }
    // Gradient::At searches for the first stop beyond a position and relies on this order. Equal
    // positions are allowed and give a hard edge.
    if (!std::ranges::is_sorted(stops, {}, &Gradient::Stop::position)) {
        gradient.Fail("the stops of a gradient must be in rising order");
    }
    return stops;
}

} // namespace

Size SizeOf(const Recipe& picture)
{
    const std::vector<Recipe>& size = picture["size"].Items(2);
    return {size[0].Integer(1, kMaxSide), size[1].Integer(1, kMaxSide)};
}

Surface Paint(const Recipe& picture)
{
    // Only the size is used here; the other keys are accepted so that a picture carrying them is
    // not refused.
    picture.Allow({"size", "border", "pivot", "pixelsPerUnit", "repeats", "trimmed"});
    const Size size = SizeOf(picture);
    Surface surface(size.width, size.height);
    PaintLayers(surface, picture);
    return surface;
}

Ink ReadColor(const Recipe& color)
{
    const std::optional<Engine::Color> parsed = Engine::Color::Parse(color.Text());
    if (!parsed) {
        color.Fail("'" + color.Text() + "' is not a colour; write #RRGGBB or #RRGGBBAA");
    }
    return ToInk(*parsed);
}

Gradient ReadFill(const Recipe& fill, Point low, Point high)
{
    if (fill.isText()) {
        // A single stop is the same everywhere, so the corners are not needed.
        return {.stops = {{0, ReadColor(fill)}}};
    }
    std::vector<Gradient::Stop> stops = ReadStops(fill);
    return fill["gradient"].Choose<Gradient>({
        {"down", {stops, low, {low.x, high.y}}},
        {"across", {stops, low, {high.x, low.y}}},
        {"radial", {stops, (low + high) * 0.5f, high, true}},
    });
}

void ApplyOutline(Surface& surface, const Recipe& outline)
{
    const std::vector<Recipe>& parts = outline.Items(2);
    // The limit on the width also bounds the work, as Outline checks a square of offsets around
    // each pixel.
    Effects::Outline(surface, parts[0].Number(0, kMaxOutline), ReadColor(parts[1]));
}

} // namespace Pack::Painter
