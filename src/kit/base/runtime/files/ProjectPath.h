#pragma once

#include <functional>
#include <string>
#include <string_view>

/// Where the game's files are. Any thread may ask.
///
/// The asset root is the packaged folder until the package has been copied ("transferred") into the writable folder,
/// which the copy's version file marks; from then on it is the copy, and every root below follows.
namespace OrvenKit::ProjectPath {

inline constexpr std::string_view ROOT_NAME = "FileRoot";
inline constexpr std::string_view LUA_ROOT_NAME = "LuaRoot";
inline constexpr std::string_view SOUNDLIST_FILENAME = "Sound.xml";
inline constexpr std::string_view SOUNDROOT_NAME = "Sound";
inline constexpr std::string_view VERSION_FILENAME = "AssetsVersion.json";
inline constexpr std::string_view BuildProject_NameTag = "_build";
inline constexpr std::string_view RemoteProject_NameTag = "_remote";
inline constexpr std::string_view SourceCodeProject_NameTag = "src_";

/// Chooses the writable folder. The first use on the main thread does it too.
void Setup();

/// The writable folder, and in it the place of the transferred copy.
std::string persistentDataPath();
std::string persistentDataPath_StreamingAssets();
/// The packaged folder. On Android it is a URL into the package that begins "jar:file://".
std::string streamingAssetsPath();
/// The application package.
std::string dataPath();
std::string LOG_ROOT();

std::string assetsTransferredTagFilePath();
bool hasAssetsTransferred();
/// Turns the asset root back to the packaged folder, until the copy's version file is seen again.
void ResetAssetsTransferredVersion();

/// The downloader application reads from the copy even before it is marked.
bool isDownloaderApp();
void SetIsDownloaderApp(bool value);

std::string GetAssetRoot();
std::string ROOT();
std::string LUAFILE_LUA_ROOT();
std::string LUA_DATABASE_ROOT();
std::string soundListFilePath();
std::string localVersionPath();
std::string globalConfigPath();

/// The same folders, relative to the asset root.
std::string LOCAL_ROOT();
std::string LUAFILE_LUA_LOCAL_ROOT();
std::string LUA_DATABASE_LOCAL_ROOT();

/// The sub-folder of the databases; empty for none.
std::string dbLocale();
void SetDbLocale(std::string tag);
/// Is asked once, at the first read, unless a tag was set before.
void SetDbLocaleTagLazyInitializer(std::function<std::string()> initializer);

/// Sibling folders of the project that an editor runs in. Outside an editor the texts are empty, and only
/// `IsMainProject` is true.
std::string GetProjectRootPath();
std::string GetProjectEngineRootPath();
std::string GetProjectEngineTempPath();
std::string GetProjectEngineDataPath();
std::string GetProjectRootName();
std::string GetProjectEngineRootName();
std::string GetBuildProjectPath();
std::string GetRemoteProjectPath();
std::string GetMainProjectPath();
bool IsBuildProject();
bool IsRemoteProject();
bool IsSourceCodeProject();
bool IsMainProject();
std::string RemoveProjectNameTag(std::string_view name);

} // namespace OrvenKit::ProjectPath
