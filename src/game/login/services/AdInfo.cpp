/*
 * Fills an AdInfo from a JSON map. Tables pair each JSON name with a member, and Fill picks the
 * table by the type of the value; nested parts are handled afterwards in ParseFromJSON. The config
 * and the reward map are held as JSON text together with its parsed form, which Read creates when
 * first needed and Write replaces.
 */
#include "game/login/services/AdInfo.h"

#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit::SDK {

using Engine::Value;

namespace {

// Pairs a JSON name with a pointer to member, so that a new simple field needs only one more row
// in the table of its type.
template <class Field>
struct Named {
    std::string_view name;
    Field AdInfo::* field;
};

// Only JSON strings reach these members: "ecpm": "1.5" is taken, while "ecpm": 1.5 is looked up
// among the integers and ignored.
constexpr Named<std::string> kTexts[] = {
    {"adNetworkId", &AdInfo::adNetworkId},
    {"adSourceId", &AdInfo::adSourceId},
    {"adSourceName", &AdInfo::adSourceName},
    {"adSourcePlacementId", &AdInfo::adSourcePlacementId},
    {"adUnitId", &AdInfo::adUnitId},
    {"bucketId", &AdInfo::bucketId},
    {"currencyName", &AdInfo::currencyName},
    {"ecpm", &AdInfo::ecpm},
    {"ecpmLevel", &AdInfo::ecpmLevel},
    {"ecpmPrecision", &AdInfo::ecpmPrecision},
    {"ecpmcny", &AdInfo::ecpmcny},
    {"format", &AdInfo::format},
    {"isoCode", &AdInfo::isoCode},
    {"networkType", &AdInfo::networkType},
    {"requestId", &AdInfo::requestId},
    {"rewardName", &AdInfo::rewardName},
    {"sceneId", &AdInfo::sceneId},
    {"segmentId", &AdInfo::segmentId},
    {"mediationAdUnitId", &AdInfo::mediationAdUnitId},
};

// `isNative` is a number here, so a JSON true for it is looked up among the flags and ignored.
constexpr Named<int32_t> kIntegers[] = {
    {"adViewHeight", &AdInfo::adViewHeight},
    {"adViewWidth", &AdInfo::adViewWidth},
    {"amount", &AdInfo::amount},
    {"height", &AdInfo::height},
    {"width", &AdInfo::width},
    {"isNative", &AdInfo::isNative},
    {"loadTime", &AdInfo::loadTime},
    {"placementAdType", &AdInfo::placementAdType},
    {"rewardNumber", &AdInfo::rewardNumber},
    {"waterfallIndex", &AdInfo::waterfallIndex},
};

constexpr Named<bool> kFlags[] = {{"isBiddingNetwork", &AdInfo::isBiddingNetwork}, {"isBottom", &AdInfo::isBottom}};

// The pointer leads into `info` itself, so writing through it sets the member. Names that are not
// in the table give null.
template <class Field, size_t N>
Field* FieldNamed(AdInfo& info, const Named<Field> (&fields)[N], std::string_view key)
{
    for (const Named<Field>& named : fields) {
        if (named.name == key) {
            return &(info.*named.field);
        }
    }
    return nullptr;
}

/// The low 32 bits of the number's integer value.
int32_t Low32(const Value& number)
{
    const int64_t whole =
        number.kind() == Value::Kind::Integer ? number.AsInteger() : static_cast<int64_t>(number.AsReal());
    // Going through unsigned types keeps the low bits and drops the rest: 4294967297 becomes 1,
    // and 3000000000 becomes -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

// Unknown names, nulls, maps and values of another type are skipped without an error, and the
// member keeps its default.
void Fill(AdInfo& info, const Value::Entry& member)
{
    const Value& value = member.value;
    if (value.isString()) {
        if (std::string* text = FieldNamed(info, kTexts, member.key)) {
            *text = value.AsString();
        }
    } else if (value.isNumber()) {
        if (int32_t* number = FieldNamed(info, kIntegers, member.key)) {
            *number = Low32(value);
        }
    } else if (value.isBool()) {
        if (bool* flag = FieldNamed(info, kFlags, member.key)) {
            *flag = value.AsBool();
        }
    }
}

} // namespace

Value AdInfo::Json::Read() const
{
    // Parses at most once for text that holds a map, since the result is kept. Text that is broken
    // or holds anything else gives an empty Value.
    if (!parsed && !text.empty()) {
        try {
            if (Value value = Engine::Json::Parse(text); value.isMap()) {
                parsed = std::move(value);
            }
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
        }
    }
    return parsed.value_or(Value());
}

void AdInfo::Json::Write(const Value& value)
{
    // Text and parsed form change together, so Read cannot return a value from before the last
    // Write.
    if (value.isMap()) {
        text = Engine::Json::Write(value);
        parsed = value;
    } else {
        text.clear();
        parsed.reset();
    }
}

std::optional<AdInfo> AdInfo::ParseFromJSON(const Value& json)
{
    if (!json.isMap()) {
        return std::nullopt;
    }
    AdInfo info;
    // The result is empty only for JSON that is not a map. After an exception, what has been
    // filled so far is still returned, and the steps that follow are left out.
    try {
        for (const Value::Entry& member : json.AsMap()) {
            Fill(info, member);
        }
        if (const Value* bean = json.Find("configBean"); bean && bean->isMap()) {
            // A missing or mistyped id becomes an empty string, so the bean is present whenever
            // the JSON has a map for it.
            info.m_configBean = ConfigBean{(*bean)["appId"].StringOr(""), (*bean)["placementId"].StringOr("")};
        }
        if (const Value* config = json.Find("configString"); config && config->isString()) {
            // Text that is not JSON ends the parse here, with the error logged below.
            info.SetConfig(Engine::Json::Parse(config->AsString()));
        }
        if (const Value* verify = json.Find("rewardVerifyMap"); verify && verify->isMap()) {
            info.SetRewardVerifyMap(*verify);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
    return info;
}

std::string AdInfo::GetTestData(std::string_view)
{
    return {};
}

Value AdInfo::config() const
{
    return m_config.Read();
}

void AdInfo::SetConfig(const Value& value)
{
    m_config.Write(value);
}

Value AdInfo::rewardVerifyMap() const
{
    return m_rewardVerifyMap.Read();
}

void AdInfo::SetRewardVerifyMap(const Value& value)
{
    m_rewardVerifyMap.Write(value);
}

} // namespace OrvenKit::SDK
