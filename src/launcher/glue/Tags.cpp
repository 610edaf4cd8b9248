#include "launcher/glue/Tags.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DynamicLayers.h"

namespace TansyGame::UserTags {

using namespace OrvenKit;

namespace {

constexpr int32_t kSpareTags = 15;
constexpr std::string_view kUserTags[] = {"A", "B", "C", "D", "E", "F", "G"};

struct TagsPlacement {
    TagsPlacement() { Reset(); }
};

} // namespace

void Setup()
{
    Service<TagsPlacement>();
    ULogFile::sharedInstance().Log("UserTags Setup.");
}

void Reset()
{
    std::vector<std::string> spare;
    for (int32_t i = 0; i < kSpareTags; ++i) {
        spare.push_back("TAG_CUSTOM" + std::to_string(i));
    }
    DynamicTags::Clear();
    DynamicTags::RegisterCustomBuiltinTags(std::vector<std::string_view>(spare.begin(), spare.end()), "TAG_CUSTOM");
    for (const std::string_view tag : kUserTags) {
        DynamicTags::RemapUserTag(tag);
    }
    DynamicTags::Dump();
}

} // namespace TansyGame::UserTags
