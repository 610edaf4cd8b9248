/*
 * Loads the localized texts from a CSV file into one bank and turns ids and tagged column values
 * into texts. The bank lives in the TableRuntime and is filled by the first lookup that needs it.
 * GetText and LocalizeString both go through EnsureTextBank and then Resolve, where the thread's
 * hook may replace the result. The bank stores views, so parsed texts are interned before they go
 * in and outlive the file's content.
 */
#include "game/tables/runtime/TextBank.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "game/tables/runtime/TableRuntime.h"
#include "game/tables/runtime/UniqueString.h"
#include "kit/base/data/CsvFileReader.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/lua/database/LuaDatabase.h"

#include <utility>

namespace DBConfig::DBHelper {

using namespace OrvenKit;

namespace {

constexpr size_t kSmallestFile = 4;

/// The hook of the load that runs on this thread, owned by its scope.
thread_local const PostProcessBankText* t_postProcessBankText = nullptr;

TextBank ParseBank(std::string_view content)
{
    TextBank bank;
    // Shorter content gives an empty bank, which still counts as loaded, so the file is not read
    // again.
    if (content.size() < kSmallestFile) {
        return bank;
    }
    CsvFileReader reader(content);
    for (CsvRow row; reader.ReadRow(row);) {
        // The size test comes first because it guards row[0] and row[1]. A row that is too short
        // or has no numeric id is skipped without a log entry.
        const std::optional<int32_t> id = row.size() >= 2 ? Text::ParseInt32(row[0]) : std::nullopt;
        // A repeated id keeps its first text rather than failing the load: without a bank every text of the game
        // would read empty and each lookup would read the file again.
        if (id && !bank.TryAdd(*id, UniqueString::Intern(StringUtils::DecodeEscape(row[1])))) {
            ULogFile::sharedInstance().GLogError(GroupName, "Duplicate id {0} in the string bank: the first holds",
                                                 *id);
        }
    }
    return bank;
}

TextBank ReadBank(std::string_view origin, std::string_view path, std::string_view content)
{
    LogFile& log = ULogFile::sharedInstance();
    log.GLog(GroupName, "Load string bank from {0}: {1}", origin, path);
    TextBank bank = ParseBank(content);
    log.GLog(GroupName, "Database string bank size: {0}, {1} size: {2}", bank.Count(), origin,
             StringUtils::FormatMemorySize(std::ssize(content)));
    return bank;
}

// A file on disk wins over the packaged one. If reading it throws, the package is not tried: the
// error is logged and the result is empty.
std::optional<TextBank> LoadStringBank()
{
    const std::string path = stringBankFilePath();
    try {
        if (Files::Exists(path)) {
            return ReadBank("file", path, Files::ReadText(path));
        }
        if (const Bytes packaged = StreamingAssetsLoader::ReadPackageFile(stringBankFileLocalPath());
            !packaged.empty()) {
            return ReadBank("memory", stringBankFileLocalPath(), AsText(packaged));
        }
        ULogFile::sharedInstance().GLogError(GroupName, "LoadStringBank failed: '{0}'", path);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().GLogException(GroupName, error);
    }
    return std::nullopt;
}

// The bank's text is read before the hook runs, so a change that the hook makes to this id shows
// at the next lookup. A hook that returns an empty string blanks the text, while nullopt keeps it.
std::string_view Resolve(TextBank& bank, int32_t id)
{
    const std::string_view text = bank.GetValueOrDefault(id, "");
    const PostProcessBankText* hook = t_postProcessBankText;
    const std::optional<std::string> replacement = hook && *hook ? (*hook)(bank, id) : std::nullopt;
    return replacement ? UniqueString::Intern(*replacement) : text;
}

} // namespace

std::string stringBankFilePath()
{
    return StringUtils::Format("{0}/{1}", LuaDatabase::ROOT(), LocalizedStringBankFile);
}

std::string stringBankFileLocalPath()
{
    return StringUtils::Format("{0}/{1}", LuaDatabase::LOCAL_ROOT(), LocalizedStringBankFile);
}

TextBank* EnsureTextBank()
{
    std::optional<TextBank>& bank = TableRuntime::Get().stringBank;
    if (!bank) {
        bank = LoadStringBank();
    }
    return bank ? &*bank : nullptr;
}

// Pointers from EnsureTextBank dangle after this, but the interned texts stay valid.
void ForgetTextBank()
{
    TableRuntime::Get().stringBank.reset();
}

// Undoes the growth from GetText, which adds an empty entry for each unknown id. Lookups read the
// same afterwards, since a missing id also resolves to the empty text.
void CompactTextBank()
{
    std::optional<TextBank>& bank = TableRuntime::Get().stringBank;
    if (!bank) {
        return;
    }
    TextBank kept;
    for (const auto& [id, text] : *bank) {
        if (!text.empty()) {
            kept.Add(id, text);
        }
    }
    *bank = std::move(kept);
}

// The thread's pointer refers to m_hook inside this object, so m_hook must be initialised first
// and the object must stay in place. Scopes nest and must end in reverse order on their own
// thread: with A then B, ending B brings A back, and ending A brings back none.
ScopedPostProcessBankText::ScopedPostProcessBankText(PostProcessBankText hook)
    : m_hook(std::move(hook)), m_previous(std::exchange(t_postProcessBankText, &m_hook))
{}

ScopedPostProcessBankText::~ScopedPostProcessBankText()
{
    t_postProcessBankText = m_previous;
}

std::optional<std::string_view> GetText(int32_t id)
{
    TextBank* bank = EnsureTextBank();
    if (!bank) {
        return std::nullopt;
    }
    // Added before Resolve, so the hook finds the id in the bank. An existing text is kept.
    bank->TryAdd(id, "");
    return Resolve(*bank, id);
}

// "@12" and "@12abc" both resolve id 12, and a lone "@" is returned as plain text. Unlike GetText,
// this does not add a missing id.
std::string_view LocalizeString(std::string_view value)
{
    if (value.size() < 2 || value.front() != LocalizedStringTag) {
        return UniqueString::Intern(value);
    }
    // Stays 0 when no digit follows the tag or the number does not fit, because from_chars then
    // leaves it untouched.
    int32_t id = 0;
    const std::string_view digits = value.substr(1, value.find_first_not_of("0123456789", 1) - 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), id);
    TextBank* bank = EnsureTextBank();
    return bank ? Resolve(*bank, id) : "";
}

} // namespace DBConfig::DBHelper
