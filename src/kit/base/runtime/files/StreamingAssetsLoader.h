#pragma once

#include "engine/core/Bytes.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

/// Reads the files that ship with the application, named by their path below the asset root. Any thread may load.
///
/// A load looks in the transferred copy, then in the packaged assets, then in the launcher's packages, and last, inside
/// a `FallbackToBuiltinResources` scope, in the engine's resources. A name that is rooted or holds ".." is never found.
namespace OrvenKit::StreamingAssetsLoader {

struct AssetLocation {
    enum class Type : int32_t {
        Unknown,
        BuiltinFile,
        PersistentFile,
        BuiltinPackage,
        ExternalPackage,
        Web,
        BuiltinResources,
        ExternalFile,
    };

    Type type = Type::Unknown;
    /// The full path of a file; the relative name of anything else.
    std::string pathOrUrl;
};

/// A file of the launcher's packages, open at its start.
struct PackageFile {
    explicit operator bool() const { return stream != nullptr; }

    /// Below 0: up to the stream's end.
    int64_t length = -1;
    std::shared_ptr<std::istream> stream;
    /// It comes from the engine's resources.
    bool fallback = false;
};

/// Begins a run: see EngineStartup.
void Setup();

/// The packaged asset root.
std::string GetStreamingAssetsPath();
/// Whether the files in the Android package's sub-folders can be found too. True at first.
void SetEnableFullCache(bool enable);

/// `builtin` true skips the transferred copy, and comes back true when the load went past that copy. A mandatory file
/// that is missing is logged as an error, except where the Android package was searched for it.
std::optional<Bytes> LoadBytes(std::string_view path, bool& builtin, AssetLocation& location, bool fileIsMandatory);
std::optional<Bytes> LoadBytes(std::string_view path, bool fileIsMandatory = true);

/// Empty for a missing file. Decodes UTF-8 without its byte-order mark, or else ASCII.
std::string LoadText(std::string_view path, bool& builtin, AssetLocation& location, bool utf8, bool fileIsMandatory);
std::string LoadText(std::string_view path, bool& builtin, bool utf8, bool fileIsMandatory);
std::string LoadText(std::string_view path, bool utf8 = true);

/// Reads `streamLength` bytes, or to the end when that is negative. The result is shorter if the stream is.
Bytes ReadBytesFromStream(std::istream& stream, int64_t streamLength = -1);
/// UTF-8, unless a byte-order mark says otherwise.
std::string ReadStringFromUTF8Stream(std::istream& stream);

/// While one lives, the main thread's loads fall back to the resources under "Default/__builtin__".
class FallbackToBuiltinResources {
public:
    FallbackToBuiltinResources();
    FallbackToBuiltinResources(const FallbackToBuiltinResources&) = delete;
    FallbackToBuiltinResources& operator=(const FallbackToBuiltinResources&) = delete;
    ~FallbackToBuiltinResources();
};

// The launcher's packages. The hooks are called on the loading thread; each setter returns the previous one.

using FindPackageFileHook = std::function<PackageFile(std::string_view path)>;
/// -1 for a file that is not there.
using PackageFileSizeHook = std::function<int64_t(std::string_view path)>;
using PackageInstallChecker = std::function<bool()>;

FindPackageFileHook SetFindPackageFileHook(FindPackageFileHook func,
                                           std::source_location where = std::source_location::current());
PackageFileSizeHook SetPackageFileSizeHook(PackageFileSizeHook func,
                                           std::source_location where = std::source_location::current());
PackageInstallChecker SetPackageInstallChecker(PackageInstallChecker func,
                                               std::source_location where = std::source_location::current());

PackageFile OpenPackageFileStream(std::string_view packageFilePath);
/// The whole file; empty when there is none.
Bytes ReadPackageFile(std::string_view packageFilePath);
int64_t GetPackageFileSize(std::string_view packageFilePath);
bool PackageFileExists(std::string_view packageFilePath);
bool IsPackageLoaded();

} // namespace OrvenKit::StreamingAssetsLoader
