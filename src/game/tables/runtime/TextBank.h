#pragma once

#include "kit/base/collections/Dictionary.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The bank of texts that columns refer to as "@" and a number. It is read from the datasets' folder at its first use,
/// and while that fails, at every use. The texts are interned.
namespace DBConfig::DBHelper {

inline constexpr std::string_view GroupName = "@DBHelper";
inline constexpr char LocalizedStringTag = '@';
inline constexpr std::string_view LocalizedStringBankFile = "_LocaleText_RunTime.csv";

using TextBank = OrvenKit::Dictionary<int32_t, std::string_view>;

/// Sees each reference as it is resolved, and may replace its text. It may also change the bank.
using PostProcessBankText = std::function<std::optional<std::string>(TextBank& bank, int32_t id)>;

/// On the file system, and in the launcher's packages.
std::string stringBankFilePath();
std::string stringBankFileLocalPath();

/// Null when it cannot be read.
TextBank* EnsureTextBank();
/// Lets the next use read the file again.
void ForgetTextBank();
/// Drops the empty texts.
void CompactTextBank();

/// While it lives, every text that this thread resolves passes its hook: it is made for one load and ends with it, also
/// when the load throws. Lookups on other threads meanwhile see the bank's texts. The hook it replaced is back
/// afterwards.
class ScopedPostProcessBankText {
public:
    explicit ScopedPostProcessBankText(PostProcessBankText hook);
    ScopedPostProcessBankText(const ScopedPostProcessBankText&) = delete;
    ScopedPostProcessBankText& operator=(const ScopedPostProcessBankText&) = delete;
    ~ScopedPostProcessBankText();

private:
    PostProcessBankText m_hook;
    const PostProcessBankText* m_previous;
};

/// Nothing when there is no bank. An id that it lacks is added, with the empty text.
std::optional<std::string_view> GetText(int32_t id);

/// The text that a column's value stands for: the value itself, unless it is a reference.
std::string_view LocalizeString(std::string_view value);

} // namespace DBConfig::DBHelper
