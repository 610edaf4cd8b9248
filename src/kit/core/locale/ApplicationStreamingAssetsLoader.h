#pragma once

#include "engine/core/Value.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/locale/Language.h"

#include <string>
#include <string_view>
#include <utility>

/// Small files that ship in the package and that a patch may replace. Main thread only.
namespace OrvenKit::ApplicationStreamingAssetsLoader {

/// JSON files, read once by name: "Global" is "Global.cfg", and a name with a dot is the file's own.
///
///     const bool warm = Config::global()["enable_ui_prefab_warmup"].BoolOr(false);
namespace Config {

inline constexpr std::string_view Key_Global = "Global";
inline constexpr std::string_view Key_Locale = "Locale";
inline constexpr std::string_view Ext = ".cfg";

struct Item {
    /// Always an object, with the name as its member "__name__".
    Value json;
    /// The file as read, for a reader that must see a member named twice.
    std::string text;
    std::string name;
    /// False for a copy in the writable folder.
    bool builtin = false;
    StreamingAssetsLoader::AssetLocation location;
};

/// A file that is missing or is no JSON object reads as an empty one; that is an error, unless the file is missing and
/// not mandatory. The result stays valid for the whole run. Changes to it are never written to disk.
Value& Get(std::string_view name, bool isMandatory = true);
const Item& GetItem(std::string_view name);
Value& global();
Value& locale();

/// Has the next `Get` read the file again. The name, or empty when it was not loaded.
std::string Unload(std::string_view name);
/// The same for all that came from the writable folder. Gives their number.
int32_t RemoveAllNonBuiltinConfigs();
/// True while the file is not loaded.
bool IsDirty(std::string_view name = Key_Global);

} // namespace Config

/// The few texts that are shown before the tables exist, by their Chinese wording.
namespace SimpleText {

inline constexpr std::string_view FileName = "SimpleText.csv";

/// The language and its text; where there is none, `NotSet` and the key.
std::pair<Language, std::string> GetLocalizedText(std::string_view sourceAsKey, Language language = Language::NotSet);

} // namespace SimpleText
} // namespace OrvenKit::ApplicationStreamingAssetsLoader
