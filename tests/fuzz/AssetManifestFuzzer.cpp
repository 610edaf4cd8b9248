// Reads the input as a bundle manifest and as a sprite database, and looks things up in whatever was read.

#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/sprites/SpriteBank.h"
#include "support/engine/LogCapture.h"

#include <cstdlib>

using namespace OrvenKit;

namespace {

// The one flag feeds both option arguments of the load, so they are tried both off or both on,
// never mixed.
void ReadManifest(std::string_view text, bool withOptions)
{
    AssetBundleManifest manifest;
    manifest.LoadFromText(text, "fuzz", withOptions, withOptions);
    for (const std::string& path : manifest.allAssets()) {
        const Shared<BundleInfo> bundle = manifest.Find(path);
        // Find's result is used without a null check, so each listed path must resolve to a
        // bundle. Its dependency names and GUIDs must also pair up in number.
        if (!Files::IsSafeRelativeName(bundle->id + bundle->fileHash) ||
            bundle->deps.size() != bundle->depGuids.size()) {
            std::abort();
        }
        bundle->DumpToText(path);
        bundle->ToJSON();
        manifest.FindByName(path);
    }
}

void ReadSprites(const Value& json)
{
    SpriteBank bank;
    try {
        bank = SpriteBank(json, "fuzz");
    } catch (const std::invalid_argument&) {
        return; // A sheet or a group is named twice.
    }
    // Path length stands in for a disk lookup, keeping runs repeatable: "ab.png" (6) gives true,
    // "a.png" (5) false.
    bank.DropMissingSheets([](std::string_view path) { return path.size() % 2 == 0; });
    bank.DropUnusableGroups();
    for (const int32_t sheet : {bank.FindInGroup("a", "g"), bank.FindOnSheet("a", "ab")}) {
        // A negative index means nothing matched and is accepted; an index that is returned must
        // still lead to a non-empty path after the drops.
        if (sheet >= 0 && bank.sheetPath(sheet).empty()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Testing::LogCapture log;
    const std::string_view text = AsText({data, size});
    ReadManifest(text, false);
    ReadManifest(text, true);
    // Text that does not parse becomes a default Value, so the bank is still built.
    ReadSprites(Json::TryParse(text).value_or(Value()));
    return 0;
}
