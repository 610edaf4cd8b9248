#include "launcher/device/DeviceRankInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "kit/base/data/CsvFileReader.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace OrvenKit::DeviceRankInfo {

namespace {

constexpr std::array<std::string_view, 5> kLevelNames{"A+", "A", "B", "C", "D"};
constexpr std::string_view kCpuVendors[] = {"Huawei", "Hisilicon", "Qualcomm", "QCOM"};
constexpr float kLeastSimilarity = 0.8F;
constexpr size_t kLeastColumns = 3;

struct Entry {
    std::string level;
    std::string cpu;

    /// Of the graphics processor in the one table, and of the model in the other.
    std::string name;

    /// The graphics mark, or the model's second name.
    std::string note;
};

using Table = std::vector<Entry>;
using Column = std::string Entry::*;

/// Nothing when there is no such file.
std::optional<Table> ReadTable(std::string_view fileName)
{
    const StreamingAssetsLoader::FallbackToBuiltinResources fallback;
    const std::optional<Bytes> bytes = StreamingAssetsLoader::LoadBytes(fileName, false);
    if (!bytes) {
        return std::nullopt;
    }
    Table table;
    CsvFileReader reader(AsText(*bytes));
    CsvRow row;
    if (reader.ReadRow(row) && row.size() >= kLeastColumns && Text::EqualsIgnoreCase(row[0], "level")) {
        while (reader.ReadRow(row)) {
            if (row.size() >= kLeastColumns) {
                table.push_back({Text::ToUpper(row[0]), row[1], row[2], row.size() > kLeastColumns ? row[3] : ""});
            }
        }
    }
    return table;
}

size_t EditDistance(std::u32string_view a, std::u32string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (const char32_t letter : a) {
        size_t diagonal = row[0]++;
        for (size_t j = 1; j < row.size(); ++j) {
            const size_t replaced = diagonal + (letter == b[j - 1] ? 0 : 1);
            diagonal = std::exchange(row[j], std::min({row[j] + 1, row[j - 1] + 1, replaced}));
        }
    }
    return row.back();
}

/// From 0 to 1, whatever the case.
float Similarity(std::string_view a, std::string_view b)
{
    const std::u32string first = Text::Decode(Text::ToLower(a));
    const std::u32string second = Text::Decode(Text::ToLower(b));
    const size_t longer = std::max({first.size(), second.size(), size_t{1}});
    return 1 - static_cast<float>(EditDistance(first, second)) / static_cast<float>(longer);
}

const Entry* FindExact(const Table& table, Column column, std::string_view name)
{
    const auto found =
        std::ranges::find_if(table, [&](const Entry& e) { return Text::EqualsIgnoreCase(e.*column, name); });
    return found == table.end() ? nullptr : &*found;
}

/// The exact match, or else the first of the most similar, which is logged.
const Entry* FindNearest(const Table& table, Column column, std::string_view name, std::string_view logFormat)
{
    if (const Entry* exact = FindExact(table, column, name)) {
        return exact;
    }
    const auto similarity = [&](const Entry& entry) { return Similarity(name, entry.*column); };
    const auto best = std::ranges::max_element(table, {}, similarity);
    if (best == table.end() || similarity(*best) < kLeastSimilarity) {
        return nullptr;
    }
    ULogFile::sharedInstance().Log(logFormat, name, (*best).*column, best->level);
    return &*best;
}

/// One graphics processor comes in several chips, and counts as halfway between the best and the worst of them.
std::string MiddleLevel(const Table& chips, std::string_view gpu)
{
    std::vector<int32_t> levels;
    for (const Entry& chip : chips) {
        if (Text::EqualsIgnoreCase(chip.name, gpu)) {
            levels.push_back(LevelNameToValue(chip.level));
        }
    }
    const auto [best, worst] = std::ranges::minmax(levels);
    return LevelValueToName((best + worst) / 2);
}

std::string CpuWithoutVendor(std::string_view cpu)
{
    for (const std::string_view vendor : kCpuVendors) {
        if (Text::ContainsIgnoreCase(cpu, vendor)) {
            return Text::ToLower(Text::TrimStart(cpu.substr(vendor.size())));
        }
    }
    return Text::ToLower(cpu);
}

const Entry* FindDevice(const Table& devices, std::string_view model, std::string_view cpu)
{
    if (!cpu.empty()) {
        return FindNearest(devices, &Entry::cpu, CpuWithoutVendor(cpu),
                           "Fuzzy matching cpu name: '{0}' -> '{1}', level = {2}");
    }
    const Entry* bySecondName = FindExact(devices, &Entry::note, model);
    return bySecondName
               ? bySecondName
               : FindNearest(devices, &Entry::name, model, "Fuzzy matching device name: '{0}' -> '{1}', level = {2}");
}

void Evaluate(std::string_view model, std::string_view gpu, std::string_view cpu, RankWithMark& result)
{
    const std::optional<Table> chips = ReadTable(FileName_SoCRankList);
    if (!chips) {
        return;
    }
    // There the graphics processor's name tells the chip, and the chip tells the device.
    const bool isChipEnough = Application::profile().platform == Platform::IOS;
    if (const Entry* chip = FindNearest(*chips, &Entry::name, gpu, "Fuzzy matching GPU name: '{0}' -> '{1}'")) {
        result = {isChipEnough ? chip->level : MiddleLevel(*chips, chip->name), chip->note};
    }
    if (isChipEnough) {
        return;
    }
    const Table devices = ReadTable(FileName_DeviceRankList).value_or(Table());
    if (const Entry* device = FindDevice(devices, model, cpu)) {
        result.rank = result.rank.empty()
                          ? device->level
                          : LevelValueToName(std::max(LevelNameToValue(result.rank), LevelNameToValue(device->level)));
    }
}

/// Without what follows a bracket or a comma.
std::string BareModel(std::string_view model)
{
    const size_t cut = model.find_first_of("(,");
    return Text::ToLower(cut == 0 || cut == std::string_view::npos ? model : Text::TrimEnd(model.substr(0, cut)));
}

} // namespace

int32_t LevelNameToValue(std::string_view name, int32_t defaultLevel)
{
    const auto found = std::ranges::find(kLevelNames, name);
    return UDebug::Ensure(found != kLevelNames.end(), name) ? static_cast<int32_t>(found - kLevelNames.begin())
                                                            : defaultLevel;
}

std::string LevelValueToName(int32_t value)
{
    return std::string(kLevelNames[std::clamp<int32_t>(value, 0, kLevelNames.size() - 1)]);
}

RankWithMark GetDeviceRankWithMark(std::string_view deviceModelName, std::string_view graphicsDeviceName,
                                   std::string_view cpuName)
{
    const DeviceProfile& profile = Application::profile();
    if (!profile.isMobile) {
        return {.rank = std::string(Default_DeviceLevelName)};
    }
    const std::string model = BareModel(deviceModelName.empty() ? profile.deviceModel : deviceModelName);
    const std::string gpu = Text::ToLower(graphicsDeviceName.empty() ? profile.graphicsDeviceName : graphicsDeviceName);
    RankWithMark result;
    Utils::PCall([&] { Evaluate(model, gpu, cpuName, result); });
    ULogFile::sharedInstance().Log(
        "Eval device performance rank: model = '{0}', gpu = '{1}', result = '{2}', gpu_mark = '{3}'", model, gpu,
        result.rank.empty() ? "?" : result.rank, result.gpuMark);
    return result;
}

std::string GetDeviceRank(std::string_view deviceModelName, std::string_view graphicsDeviceName,
                          std::string_view cpuName)
{
    return GetDeviceRankWithMark(deviceModelName, graphicsDeviceName, cpuName).rank;
}

} // namespace OrvenKit::DeviceRankInfo
