/*
 * Draws the developer view of the bundle manager and acts on its buttons. The whole view is laid
 * out and drawn anew in each call, and a button both draws itself and tells whether it was tapped.
 * `OnEditorGUI` draws the figures and tools, then the page tabs, then the list of the chosen page,
 * with `Rows` handing out space downwards and `Across` to the right. Between calls the view itself
 * keeps just the chosen page. The legend, the row colours and the squares share one order of tags,
 * which has to stay the same in all of them.
 */
#include "dynamo/bundles/AssetBundleManager.h"
#include "dynamo/bundles/BundleReports.h"
#include "dynamo/common/Diagnostics.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/ui/debug/DebugLabels.h"

#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/ColorHelper.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include <bit>

namespace Dynamo {
namespace {

using Engine::DebugLabels::Fill;
using StringUtils::FormatFast;
using StringUtils::FormatMemorySize;
using AssetBundleManagerInspectorEntry = BundleTable::Cache::Item;

constexpr float kLine = 20;
constexpr float kGap = 2;
constexpr float kFontSize = 12;
constexpr Color kYellow{1, 0.92156863F, 0.015686275F};

/// Which page the view shows, for the whole run.
struct InspectorState {
    // The values are indices into `PageNames`, so a new page needs its name at the same place, and
    // a branch in `OnEditorGUI`.
    enum class Page : int32_t { LoadRequest, AssetBundle };
    static constexpr std::array<std::string_view, 2> PageNames{"LoadRequest", "AssetBundle"};

    Page _Page = Page::LoadRequest;
};

/// What a row of the bundle list says about its bundle, a bit each, in the order of their colours.
enum class BundleItemColorTag : int32_t {
    // The values must stay single bits without gaps, since the place of the bit is the index into
    // the colours and the legend.
    Immortal = 1,
    SweepDisabled = 2,
    StrongReferences = 4,
    LoadFromMemory = 8,
    DefaultBundle = 16,
    Ref_0 = 32,
    Ref_1 = 64,
    Uncompressed = 128,
};

struct TagLegend {
    std::string_view label;
    float width;
};

// In the order of the tags' bits. The widths are in the view's pixels and have to fit the labels
// at `kFontSize`.
constexpr std::array<TagLegend, 8> kLegend{{{"Immortal", 60},
                                            {"SweepDisabled", 110},
                                            {"StrongReferences", 110},
                                            {"LoadFromMemory", 110},
                                            {"Default", 60},
                                            {"Ref_0", 50},
                                            {"Ref_1", 50},
                                            {"Uncompressed", 100}}};

const std::array<Color, 8>& BundleItemColors()
{
    // Built on the first call and not at program start, so it doesn't depend on what `ColorHelper`
    // may need to have set up by then.
    static const std::array<Color, 8> colors{Color{0, 1, 0},       Color{0.5F, 0.5F, 0.5F},
                                             Color{1, 0, 0},       kYellow,
                                             Color{0, 1, 1},       ColorHelper::GetColor(ColorNumber::Violet),
                                             Color{0.5F, 0, 0.5F}, ColorHelper::GetColor(ColorNumber::Orange)};
    return colors;
}

Color ColorOf(BundleItemColorTag tag)
{
    // The number of zeros below the bit is the index: `LoadFromMemory` is 8, binary 1000, which
    // gives 3 and so yellow.
    return BundleItemColors()[static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(tag)))];
}

int32_t TagsOf(const AssetBundleItem& record, bool sweepEnabled)
{
    const BundleInfo& info = *record.bundleInfo;
    int32_t tags = 0;
    const auto mark = [&tags](bool on, BundleItemColorTag tag) { tags |= on ? static_cast<int32_t>(tag) : 0; };
    mark(info.immortal(), BundleItemColorTag::Immortal);
    // The sweep's switch belongs to the whole cache, so this tag is set on all rows or on none.
    mark(!sweepEnabled, BundleItemColorTag::SweepDisabled);
    // Rests on the absence of weak references, not on the strong count: a bundle that nobody holds
    // has the tag too, as long as it has never had a weak reference.
    mark(record.weakref() == 0, BundleItemColorTag::StrongReferences);
    mark(record.loader && record.loader->isLoadFromMemory(), BundleItemColorTag::LoadFromMemory);
    mark(info.isDefault(), BundleItemColorTag::DefaultBundle);
    mark(HasFlag(info.flags, BundleFlags::Ref_0), BundleItemColorTag::Ref_0);
    mark(HasFlag(info.flags, BundleFlags::Ref_1), BundleItemColorTag::Ref_1);
    mark(HasFlag(info.flags, BundleFlags::Uncompressed), BundleItemColorTag::Uncompressed);
    return tags;
}

// The first tag found in the list gives the colour, so the order is one of precedence, not that of
// the bits. A disabled sweep then halves it: an immortal bundle with a weak reference is green,
// {0, 1, 0}, and becomes {0, 0.5, 0}. Alpha is kept, so the row gets darker but not fainter.
// Without a listed tag the row is white or grey.
Color RowColor(int32_t tags)
{
    Color color = Color::White();
    for (const BundleItemColorTag tag : {BundleItemColorTag::StrongReferences, BundleItemColorTag::Immortal,
                                         BundleItemColorTag::LoadFromMemory, BundleItemColorTag::Uncompressed}) {
        if ((tags & static_cast<int32_t>(tag)) != 0) {
            color = ColorOf(tag);
            break;
        }
    }
    if ((tags & static_cast<int32_t>(BundleItemColorTag::SweepDisabled)) != 0) {
        color = {color.r / 2, color.g / 2, color.b / 2, color.a};
    }
    return color;
}

std::string_view StatusOf(const AssetBundleItem& record)
{
    if (record.tryAssetBundle()) {
        return "loaded";
    }
    if (!record.error().empty()) {
        return record.error();
    }
    return record.isDone() ? "??" : "loading";
}

/// Lays the view out from the top of its rectangle down, a row at a time.
class Rows {
public:
    explicit Rows(Rect area) : m_area(area), m_y(area.y) {}

    Rect Next(float height = kLine)
    {
        // Rows are `kGap` apart: from a top of 0, rows of the usual height start at 0, 22 and 44.
        // Space is handed out even beyond the bottom, so lists must ask `full` first.
        const Rect row{m_area.x, m_y, m_area.width, height};
        m_y += height + kGap;
        return row;
    }

    // Tests for a row of the usual height. An area 100 high takes four: after them the next would
    // start at 88 and end at 108.
    bool full() const { return m_y + kLine > m_area.yMax(); }

private:
    Rect m_area;
    float m_y;
};

/// Places controls left to right along a row.
class Across {
public:
    explicit Across(Rect row) : m_row(row), m_x(row.x) {}

    Rect Next(float width)
    {
        // Controls stand two gaps apart, so after one that is 60 wide the next starts 64 further
        // on. Nothing stops at the row's right edge.
        const Rect place{m_x, m_row.y, width, m_row.height};
        m_x += width + kGap * 2;
        return place;
    }

    float x() const { return m_x; }

private:
    Rect m_row;
    float m_x;
};

void Text(Rect place, std::string_view text, Color color = Color::White())
{
    Engine::DebugLabels::Draw(place, text, {color, kFontSize, Engine::Alignment::Left});
}

bool Press(Rect place, std::string_view text, Color color = Color::White())
{
    return Engine::DebugLabels::Button(place, text, color, kFontSize);
}

void DumpBundle(const AssetBundleItem& record)
{
    // Holds the bundle for the length of the dump. A record whose bundle isn't open has no names
    // to list and is passed over.
    const Ref<Bundle> bundle = record.tryAssetBundle();
    if (!bundle) {
        return;
    }
    const BundleInfo& info = *record.bundleInfo;
    const std::string from = info.path().empty() ? std::string() : FormatFast(" <- '{0}'", info.path());
    std::string text = FormatFast("Dump {0} AssetBundle '{1}'{2}:\n", EnumName(info.assetType), bundle->name(), from);
    for (const std::string& name : bundle->assetPaths()) {
        text.append(name).append("\n");
    }
    // Scenes are listed apart from the assets, after an empty line, and the gap is left out when
    // there are none.
    if (const std::vector<std::string> scenes = bundle->scenePaths(); !scenes.empty()) {
        text += "\n";
        for (const std::string& scene : scenes) {
            text.append(scene).append("\n");
        }
    }
    UDebug::Log(text);
}

// Declared ahead because `OnEditorGUI` calls them, while their bodies follow it in the reopened
// namespace.
void OnEditorGUI_Tool(AssetBundleManager& manager, Rows& rows);
void OnEditorGUI_LoadRequest(AssetBundleManager& manager, Rows& rows);
void OnEditorGUI_AssetBundle(AssetBundleManager& manager, Rows& rows);

} // namespace

void AssetBundleManager::OnEditorGUI(Rect windowRect)
{
    // The background must be drawn first, or it would cover the rest.
    Fill(windowRect, {0, 0, 0, 0.9F});
    Rows rows(windowRect);
    OnEditorGUI_Tool(*this, rows);
    InspectorState& state = Service<InspectorState>();
    Across toolbar(rows.Next(kLine + 4));
    for (size_t page = 0; page < InspectorState::PageNames.size(); ++page) {
        const bool shown = static_cast<size_t>(state._Page) == page;
        // The highlight is decided before the tap is known, so a tapped tab turns yellow in the
        // next frame, while its page is already shown in this one.
        if (Press(toolbar.Next(120), InspectorState::PageNames[page], shown ? kYellow : Color::White())) {
            state._Page = static_cast<InspectorState::Page>(page);
        }
    }
    if (state._Page == InspectorState::Page::AssetBundle) {
        OnEditorGUI_AssetBundle(*this, rows);
    } else {
        OnEditorGUI_LoadRequest(*this, rows);
    }
}

namespace {

void OnEditorGUI_Tool(AssetBundleManager& manager, Rows& rows)
{
    // The figures are those of the dump, less its first line, and the bundle folder only while there is one.
    const BundleReports reports(manager);
    const std::vector<std::string> figures = Text::SplitLines(reports.DescribeFiles());
    // Starts at 1 to leave out the heading. The figures are found by their text: a change to the
    // wording of the root line in the report has to be made here as well.
    for (size_t line = 1; line < figures.size(); ++line) {
        if (figures[line].empty() ||
            (manager.bundles().rootPath.empty() && figures[line].starts_with("AssetBundle Root:"))) {
            continue;
        }
        Text(rows.Next(), figures[line]);
    }
    Across tools(rows.Next(kLine + 4));
    if (Press(tools.Next(80), "Sweep")) {
        // Forces the sweep, unlike the regular one that `Update` leaves to `SweepCache`.
        manager.bundles().Sweep(true);
    }
    if (Press(tools.Next(110), "UnloadUnused")) {
        manager.bundles().UnloadUnused();
    }
    if (Press(tools.Next(80), "Dump")) {
        reports.Dump();
    }
}

void OnEditorGUI_LoadRequest(AssetBundleManager& manager, Rows& rows)
{
    for (const AssetRequestQueue::Queue& queue : manager.requests().queues()) {
        for (const Shared<ABMLoadRequest>& request : queue) {
            // Returns rather than breaks, as a full view leaves no room for the other queues
            // either.
            if (rows.full()) {
                return;
            }
            Across row(rows.Next());
            // The tap is kept until the text is drawn, because cancelling may drop the request
            // that the text describes.
            const bool cancel = Press(row.Next(60), "Cancel");
            Text(row.Next(1000),
                 FormatFast("id: {0} => {1}, {2}", request->firstReqId(), request->path, EnumName(request->status)));
            if (cancel) {
                // Cancelling changes the queue, whose walk ends for this frame.
                manager.CancelLoading(request->firstReqId());
                // Leaves the walk of this queue; the outer loop goes on with the next one.
                break;
            }
        }
    }
}

void OnEditorGUI_AssetBundle(AssetBundleManager& manager, Rows& rows)
{
    ABCacheItemSortHelper& order = ABCacheItemSortHelper::Get();
    Across header(rows.Next(kLine + 4));
    for (size_t place = 0; place < order.FieldNames.size(); ++place) {
        const std::string_view name = order.FieldNames[place];
        // Eight pixels for each UTF-16 unit and 12 for the margins: a name of four units gets 44.
        // `Press` must come first in the condition, as it also draws the button; with the test of
        // the place first, the leading field would have no button.
        if (Press(header.Next(static_cast<float>(Text::Length16(name)) * 8 + 12), name) && place > 0) {
            ABCacheItemSortHelper::MakePrimary(place);
        }
    }
    Across legend(rows.Next());
    for (size_t tag = 0; tag < kLegend.size(); ++tag) {
        Text(legend.Next(kLegend[tag].width), kLegend[tag].label, BundleItemColors()[tag]);
    }
    const bool sweepEnabled = manager.bundles().cache().IsSweepEnabled();
    for (const Shared<AssetBundleManagerInspectorEntry>& entry : BundleReports(manager).GetSortedABItems()) {
        const Shared<AssetBundleItem>& record = entry->value;
        // Records that have not begun to open have no loader, and the row reads its file size.
        // They are passed over before the check for space, so they take up no row.
        if (!record || !record->loader || !record->bundleInfo) {
            continue;
        }
        if (rows.full()) {
            break;
        }
        const int32_t tags = TagsOf(*record, sweepEnabled);
        const Rect place = rows.Next();
        Across row(place);
        // Read once before the button, so that its label, its colour and the action agree. Pins
        // are counted: a record that was pinned twice needs two taps on `Unpin` before the button
        // reads `Pin` again.
        const bool pinned = record->isPinned();
        if (Press(row.Next(60), pinned ? "Unpin" : "Pin", pinned ? Color::Red() : Color::White())) {
            pinned ? record->unpin() : record->pin();
        }
        if (Press(row.Next(60), "Dump")) {
            DumpBundle(*record);
        }
        const BundleInfo& info = *record->bundleInfo;
        const std::string brief = record->DescribeRef();
        // Cuts the stars off the description, since the count itself is printed apart: `0**` gives
        // `**`. Without a star `find` returns its largest value, which `min` brings down to the
        // length, so `substr` gives an empty text instead of throwing.
        const std::string stars = brief.substr(std::min(brief.find('*'), brief.size()));
        // The tilde after `ref` marks a bundle that has had a weak reference.
        Text(row.Next(400),
             FormatFast("{0:x16}: gen = {1}, last = {2}, live = {3}, ref{4} = {5}{6}", info.guid, entry->generation,
                        FormatTimeMS(entry->lastTouchedTime), FormatTimeMS(entry->livedTime),
                        record->weakref() >= 1 ? "~" : "", record->ref(), stars),
             RowColor(tags));
        const std::string_view entryPath = record->entryAssetPath;
        // Without a slash `find_last_of` gives `npos`, and adding 1 wraps it to 0, so the whole
        // path is shown.
        const std::string_view file = entryPath.empty() ? "??" : entryPath.substr(entryPath.find_last_of('/') + 1);
        // The tag squares follow the text, within the view.
        const float squares = static_cast<float>(std::popcount(static_cast<uint32_t>(tags))) * (place.height + 2);
        // The text gets what the buttons and squares leave over. In a row 800 wide from 0 the text
        // starts at 532; three tags need 3 * 22 = 66, so 800 - 532 - 66 - 10 = 192 remain, and the
        // squares start at 734. The lower bound keeps the width from going negative in a narrow
        // view.
        const Rect detail = row.Next(std::clamp(place.xMax() - row.x() - squares - 10, 0.0F, 1000.0F));
        Text(detail,
             FormatFast("{0} size = {1}, entry = '{2}', status = {3}", info.path(),
                        FormatMemorySize(record->loader->file().size), file, StatusOf(*record)),
             RowColor(tags));
        float x = detail.xMax() + 10;
        for (size_t tag = 0; tag < BundleItemColors().size(); ++tag) {
            // Shifting 1 by the index gives back the tag's bit, the reverse of `ColorOf`. The
            // squares show all the tags, where the row's colour shows just the foremost.
            if ((tags & (1 << tag)) != 0) {
                Fill({x, place.y, place.height, place.height}, BundleItemColors()[tag]);
                x += place.height + 2;
            }
        }
    }
}

} // namespace
} // namespace Dynamo
