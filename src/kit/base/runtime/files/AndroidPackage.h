#pragma once

#include "engine/core/Text.h"
#include "engine/platform/Zip.h"
#include "kit/base/Kit.h"

#include <optional>
#include <unordered_map>

namespace OrvenKit {

/// The "assets/" entries of the application package, found by name in any letter case. Any thread may read.
class AndroidPackage {
public:
    /// A package that cannot be read is logged, and then has no entries. Without `cacheAll`, neither have sub-folders.
    AndroidPackage(const std::string& path, bool cacheAll);

    bool allCached() const { return m_allCached; }

    /// Throws for a damaged entry.
    std::optional<Bytes> Read(std::string_view name) const;

private:
    void Index();

    bool m_allCached;
    std::optional<ZipReader> m_zipFile;
    std::unordered_map<std::string_view, const ZipEntry*, Text::CaseBlindHash, Text::CaseBlindEqual> m_entries;
};

} // namespace OrvenKit
