/*
 * Reads the JSON list of packaged bundles into a dictionary whose keys ignore letter case, and
 * answers sizes and names from it. `Load` empties the dictionary at the start and again on a bad
 * entry, so a refused list leaves nothing of itself behind. The list is checked as it is read,
 * which lets the other methods use the entries as they stand.
 */
#include "launcher/bundles/BundleInfoList.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace Launcher {

namespace {

constexpr size_t kHashDigits = 32;
constexpr std::string_view kBundleSuffix = ".ab";

/// Empty for a hash of zero, and for a text that is no hash.
std::string HashText(const Value& value)
{
    const std::string text = Text::ToLower(value.StringOr(""));
    // Thirty-two zeros pass this test and are dropped by the next, so a caller need only ask
    // whether the result is empty.
    const bool isHash = text.size() == kHashDigits && text.find_first_not_of("0123456789abcdef") == std::string::npos;
    return isHash && text.find_first_not_of('0') != std::string::npos ? text : "";
}

} // namespace

bool BundleInfoList::Load(std::string_view source)
{
    m_info.Clear();
    Value root;
    if (!Utils::PCall([&] { root = Json::Parse(source); })) {
        return false;
    }
    const Value& files = root["files"];
    const Value& sizes = root["size"];
    const Value& digests = root["md5"];

    // A list without digests has no totals to be checked by, and so must be even.
    if (!files.isList() || !sizes.isList() || (!digests.isList() && files.size() != sizes.size())) {
        return false;
    }
    // With digests the shortest list sets the count: 5 names, 4 sizes and 5 digests give 4
    // entries. Without them the two lists have equal length by now, so either would do.
    const size_t count = digests.isList() ? std::min({files.size(), sizes.size(), digests.size()}) : files.size();
    if (count > kMaxBundles) {
        ULogFile::sharedInstance().LogError(
            "The bundle list names {0} bundles, more than the {1} that a list may name: "
            "it is not read.",
            count, kMaxBundles);
        return false;
    }
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        // A downloaded package is unpacked by these names, so each must name a file inside the bundle folder.
        std::string name = files[i].StringOr("");
        if (!Files::IsSafeRelativeName(name + std::string(kBundleSuffix))) {
            ULogFile::sharedInstance().LogError("The bundle list names a file outside its folder: '{0}'", name);
            m_info.Clear();
            return false;
        }
        // A size that is no integer reads as 0 and is accepted. The range is tested before the
        // cast to 32 bits, so 2147483647 is kept and 2147483648 is refused instead of wrapping.
        const int64_t listed = sizes[i].IntegerOr(0);
        if (listed < 0 || listed > INT32_MAX) {
            ULogFile::sharedInstance().LogError("The bundle list gives '{0}' a size of {1} bytes: it is not read.",
                                                name, listed);
            m_info.Clear();
            return false;
        }
        const auto size = static_cast<int32_t>(listed);
        m_info.Set(std::move(name), {size, digests[i].StringOr(""), HashText(root["hash"][i])});
        // Summed in 64 bits, since two sizes near the limit would already overflow 32.
        sum += size;
    }
    if (digests.isList()) {
        // The results of these two checks are not looked at, so the return value does not depend
        // on them.
        UDebug::Ensure(sum == root["totalSize"].IntegerOr(0));
        UDebug::Ensure(std::cmp_equal(count, root["totalCount"].IntegerOr(0)));
    }
    return true;
}

int64_t BundleInfoList::totalSize() const
{
    int64_t sum = 0;
    for (const auto& [name, info] : m_info) {
        sum += info.size;
    }
    return sum;
}

std::vector<std::string> BundleInfoList::all() const
{
    std::vector<std::string> names;
    for (const auto& [name, info] : m_info) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> BundleInfoList::files() const
{
    std::vector<std::string> names;
    for (const auto& [name, info] : m_info) {
        // A bundle "ui" that has a hash gives "ui_" followed by its 32 digits; without a hash it
        // stays "ui".
        names.push_back(info.hash.empty() ? name : name + '_' + info.hash);
    }
    return names;
}

} // namespace Launcher
