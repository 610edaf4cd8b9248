#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/core/assets/records/NTStringComparer.h"
#include "launcher/Launcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace Launcher {

/// "BundleInfo.json": the bundles that came with the package. Names are bundle ids, in any letter case.
class BundleInfoList {
public:
    /// Tests false for a bundle that is not listed.
    struct Info {
        explicit operator bool() const { return size > 0 || !md5.empty(); }

        int32_t size = 0;
        std::string md5;

        /// 32 lower-case hexadecimal digits, or empty.
        std::string hash;
    };

    /// The most bundles that a list may name: a list from a build machine must not say how many files are fetched.
    static constexpr size_t kMaxBundles = 100'000;

    /// A text that cannot be read, that names a bundle whose file would lie outside the folder of the list (a rooted
    /// name, "..", a control character), gives a size below 0 or past 2 GiB, or names more than `kMaxBundles`, leaves
    /// the list empty.
    bool Load(std::string_view source);

    Info Get(std::string_view name) const { return m_info.GetValueOrDefault(name); }
    int32_t count() const { return m_info.Count(); }
    int64_t totalSize() const;
    std::vector<std::string> all() const;

    /// The names of their files, without ".ab".
    std::vector<std::string> files() const;

private:
    Dictionary<std::string, Info, NTStringComparerIgnoreCase> m_info;
};

} // namespace Launcher
