/*
 * Answers how large an image is from a JSON table held as a service, without opening the image.
 * Reload fills the table, and GetImageInfo strips the table's root from a full path and looks up
 * the rest. Lookups find nothing useful until Reload has succeeded.
 */
#include "kit/core/assets/caches/ImageInfo.h"

#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/assets/AssetRootText.h"

namespace OrvenKit {

namespace {

struct ImageTable {
    // Two keys are reserved; any other counts as an image path if its value is a list of exactly
    // two numbers, so "ui/a.png": [64, 32] gives width 64 and height 32. Entries of another shape
    // are skipped silently.
    void Read(const std::string& key, const Value& value)
    {
        if (key == "root") {
            ReadRoot(value);
        } else if (key == "variants") {
            ReadVariants(value);
        } else if (value.isList() && value.size() == 2 && value[0].isNumber() && value[1].isNumber()) {
            bank.Add(key, {static_cast<uint16_t>(value[0].IntegerOr(0)), static_cast<uint16_t>(value[1].IntegerOr(0))});
        }
    }

    void ReadRoot(const Value& value)
    {
        // The first root wins. The closing slash makes the remainder match the bank's keys: with
        // "Art" stored as "Art/", "Art/ui/a.png" is looked up as "ui/a.png", and "Art2/a.png" is
        // not taken for a path below the root.
        if (root.empty() && value.isString()) {
            root = value.AsString().ends_with('/') ? value.AsString() : value.AsString() + "/";
        }
    }

    void ReadVariants(const Value& value)
    {
        if (variants.empty() && value.isList()) {
            for (const Value& variant : value.AsList()) {
                variants.push_back(variant.StringOr(""));
            }
        }
    }

    std::string root;
    std::vector<std::string> variants;
    /// By the path below the root.
    Dictionary<std::string, ImageInfo> bank;
};

} // namespace

std::optional<ImageInfo> ImageInfo::GetImageInfo(std::string_view fullPath)
{
    const ImageTable& table = Service<ImageTable>();
    // While no root is set, every path passes this test, and a miss is logged as an error.
    if (!fullPath.starts_with(table.root)) {
        return std::nullopt;
    }
    if (const ImageInfo* info = table.bank.Find(fullPath.substr(table.root.size()))) {
        return *info;
    }
    ULogFile::sharedInstance().LogError("ImageInfo can't be found: '{0}', try to refresh ImageInfo database!",
                                        fullPath);
    return std::nullopt;
}

bool ImageInfo::Reload(const std::string& fullPath)
{
    LogFile& log = ULogFile::sharedInstance();
    ImageTable& table = Service<ImageTable>();
    // The old sizes go before reading starts, so a failed reload does not bring them back. The
    // variants are not cleared, which is why ReadVariants ignores later lists.
    table.bank.Clear();
    table.root.clear();
    try {
        const AssetRootText file = AssetRootText::Read(Files::Exists(fullPath) ? fullPath : GetFullPath());
        const Value json = file.text.empty() ? Value() : Json::Parse(file.text, Json::Duplicates::Keep);
        if (json.isMap()) {
            for (const auto& [key, value] : json.AsMap()) {
                table.Read(key, value);
            }
        }
        log.Log(file.fromPackage ? "ImageInfo loaded from package: {0}, count: {1}"
                                 : "ImageInfo loaded from file: {0}, count: {1}",
                file.source, table.bank.Count());
        return true;
    } catch (const std::exception& error) {
        log.LogException(error);
        return false;
    }
}

std::string ImageInfo::GetFullPath()
{
    return ProjectPath::GetAssetRoot() + "/ImageInfo.json";
}

const std::vector<std::string>& ImageInfo::variants()
{
    return Service<ImageTable>().variants;
}

} // namespace OrvenKit
