/*
 * Loads recorded waveforms from a lenient JSON file into a bank that is searched by name, and
 * turns single waveforms back into the same array form. Reload clears the data, reads the text and
 * fills a list and a lookup table, which share the waveform objects. The list is sorted by name at
 * the end, which leaves the table untouched.
 */
#include "kit/core/sound/SoundWaveformBank.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(SoundWaveformBank) {}

namespace {

using Waveform = SoundWaveformBank::Waveform;

// Written as -1, though the reader takes the first negative number after the scale as the
// separator.
constexpr int32_t kSeparator = -1;
constexpr size_t kMinElements = 3;

float FloatOf(const Value& number)
{
    return static_cast<float>(number.RealOr(0));
}

// [0.5, 0, 100, -1, 10, 200] gives scale 0.5, timings 0 and 100, and amplitudes 10 and 200.
// `numbers` must not be empty, which the caller's kMinElements test ensures.
Waveform ReadWaveform(const std::string& name, const Value::List& numbers)
{
    Waveform waveform{.name = name, .scale = FloatOf(numbers.front())};
    bool isPastSeparator = false;
    for (const Value& element : std::span(numbers).subspan(1)) {
        const int64_t number = element.IntegerOr(ToInt64(element.RealOr(0)));
        if (isPastSeparator) {
            // The cast keeps the low eight bits, so amplitudes have to lie within 0 to 255; 256
            // would become 0.
            waveform.amplitudes.push_back(static_cast<uint8_t>(number));
        } else if (number < 0) {
            isPastSeparator = true;
        } else {
            waveform.timings.push_back(number);
        }
    }
    return waveform;
}

void SoundWaveformBankRead(const Value& root, SoundWaveformBank::Data& data)
{
    const Value& threshold = root["threshold"];
    data.path = root["path"].StringOr("");
    data.threshold = {FloatOf(threshold["x"]), FloatOf(threshold["y"]), FloatOf(threshold["z"])};
    if (!root["waveforms"].isMap()) {
        return;
    }
    for (const auto& [name, value] : root["waveforms"].AsMap()) {
        // Malformed entries are skipped one by one without failing the load, and of two with the
        // same name the first stays.
        if (!name.empty() && value.isList() && value.size() >= kMinElements && !data.waveformLUT.ContainsKey(name)) {
            data.waveforms.emplace_back(MakeShared<Waveform>(ReadWaveform(name, value.AsList())));
            data.waveformLUT.Add(name, data.waveforms.back());
        }
    }
    std::ranges::stable_sort(data.waveforms, {}, [](const auto& waveform) { return std::string_view(waveform->name); });
}

} // namespace

Value Waveform::ValueToJSONArray() const
{
    Value::List numbers{scale};
    // Without timings, the scale is written alone, with neither separator nor amplitudes.
    if (!timings.empty()) {
        numbers.insert(numbers.end(), timings.begin(), timings.end());
        numbers.emplace_back(kSeparator);
        numbers.insert(numbers.end(), amplitudes.begin(), amplitudes.end());
    }
    return numbers;
}

bool SoundWaveformBank::Data::TryGet(std::string_view name, Shared<const Waveform>& waveform) const
{
    waveform = waveformLUT.GetValueOrDefault(name);
    return waveform != nullptr;
}

Shared<const Waveform> SoundWaveformBank::Find(std::string_view name)
{
    const Ref<SoundWaveformBank> bank = sharedInstance();
    // A bank that does not exist gives null, just like an unknown name.
    return bank ? bank->m_data.waveformLUT.GetValueOrDefault(name) : nullptr;
}

int32_t SoundWaveformBank::Reload(Data& data, bool fileIsMandatory)
{
    // Cleared first, so when no text is found the result is an empty bank and a count of 0, not
    // the previous entries.
    data = {};
    Utils::PCall([&] {
        bool builtin = false;
        StreamingAssetsLoader::AssetLocation location;
        const std::string text = StreamingAssetsLoader::LoadText(FileName, builtin, location, true, fileIsMandatory);
        if (!text.empty()) {
            data.assetLocation = location;
            SoundWaveformBankRead(Json::Parse(text, Json::Duplicates::Keep, Json::Syntax::Lenient), data);
        }
    });
    const auto count = static_cast<int32_t>(data.waveforms.size());
    ULogFile::sharedInstance().Log("Load SoundWaveformBank. count = {0}", count);
    return count;
}

} // namespace OrvenKit
