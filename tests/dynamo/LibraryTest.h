#pragma once

#include "dynamo/bundles/AssetBundleManager.h"
#include "dynamo/common/Settings.h"
#include "engine/assets/TextAsset.h"
#include "support/dynamo/BundleShelf.h"
#include "support/kit/KitTest.h"

#include <string>

namespace Dynamo {

using Testing::BundleShelf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::TestBundle;

inline constexpr AssetLoadFlag kStrong = AssetLoadFlag::StrongReferences;

/// A text of letters that no compression shrinks, so that it takes the engine a frame's reading.
inline std::string LargeText(uint64_t seed)
{
    std::string text(size_t{2} << 20, ' ');
    uint32_t state = static_cast<uint32_t>(seed);
    for (char& letter : text) {
        state = state * 1664525U + 1013904223U;
        letter = static_cast<char>('a' + (state >> 24) % 26);
    }
    return text;
}

/// A bundle of one large text.
inline void AddLargeText(BundleShelf& shelf, uint64_t guid)
{
    shelf.Add(guid, BundleShelf::TextPath(guid), TestBundle().Text(BundleShelf::TextPath(guid), LargeText(guid)), {});
}

/// A test of the library over real bundle files. A bundle is named by its guid, and so is its text asset.
class LibraryTest : public Testing::KitTest {
protected:
    /// Adds the bundles 1 to `count`, and starts the library.
    void StartWithTexts(uint64_t count)
    {
        for (uint64_t guid = 1; guid <= count; ++guid) {
            shelf.AddText(guid, {});
        }
        ASSERT_TRUE(shelf.Start());
    }

    static HandleRef<AssetObject> Load(uint64_t guid, AssetLoadFlag flags = kStrong)
    {
        return ABMApi::Load(BundleShelf::TextPath(guid), &TypeOf<TextAsset>(), flags);
    }

    static ID64 LoadAsync(uint64_t guid, const AssetCallback& callback,
                          LoadingPriority priority = LoadingPriority::Normal)
    {
        return ABMApi::LoadAsync(BundleShelf::TextPath(guid), callback, &TypeOf<TextAsset>(), kStrong,
                                 EnginePriority{0, priority});
    }

    /// Leaves the bundle open and unused.
    static void Touch(uint64_t guid)
    {
        HandleRef<AssetObject> asset = Load(guid);
        ASSERT_TRUE(asset);
        AssetObject::Delete(asset);
    }

    static std::string TextOf(const HandleRef<AssetObject>& asset)
    {
        return asset ? std::string(asset->obj().As<TextAsset>()->text()) : "nothing";
    }

    /// Appends what it is given to `texts`.
    AssetCallback Note()
    {
        return [this](HandleRef<AssetObject> asset) { texts.push_back(TextOf(asset)); };
    }

    bool RunUntilNoted(size_t count)
    {
        return RunUntil([&] { return texts.size() >= count; }, 10);
    }

    static int32_t RefsOf(uint64_t guid) { return ABMApi::slots().Func_GetAssetBundleRef(guid).second; }
    static bool IsOpen(uint64_t guid) { return static_cast<bool>(ABMApi::GetLoadedAssetBundle(guid)); }
    static Value StatusOf(uint64_t guid) { return ABMApi::slots().Func_GetAssetBundleStatusAsJSON(guid); }
    static size_t OpenCount() { return Bundle::All().size(); }
    static BundleTable& bundles() { return AssetBundleManager::sharedInstance().bundles(); }

    BundleShelf shelf;
    std::vector<std::string> texts;
};

} // namespace Dynamo
