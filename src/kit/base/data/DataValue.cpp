/*
 * Converts a stored value to the type a reader asks for. Store sets kind, payload and object
 * together, and the conversions switch on the kind: strings are parsed from the object, the rest
 * comes from the payload. ToInt64 is the common fallback of the numeric readers.
 */
#include "kit/base/data/DataValue.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "kit/base/data/DataTable.h"
#include "kit/base/runtime/text/Format.h"

namespace OrvenKit {

void DataValue::Store(DataKind kind, PODValue payload, AnyObject object)
{
    m_kind = kind;
    m_payload = payload;
    m_object = std::move(object);
}

bool DataValue::ToBoolean() const
{
    // Other kinds are true when their number is not zero, so Nil, tables and vectors are false.
    return m_kind == DataKind::String ? Text::ParseBool(m_object.ToString()).value_or(false) : ToNumber() != 0;
}

int32_t DataValue::ToInteger() const
{
    switch (m_kind) {
    case DataKind::Double:
        return ToInt32(m_payload.As<double>());
    case DataKind::String:
        return Text::ParseInt32(m_object.ToString()).value_or(0);
    default:
        // Keeps the low 32 bits of a wide integer: 4294967297 reads as 1.
        return static_cast<int32_t>(ToInt64());
    }
}

int64_t DataValue::ToInt64() const
{
    switch (m_kind) {
    case DataKind::Bool:
        return m_payload.As<bool>();
    case DataKind::Integer:
        return m_payload.As<int32_t>();
    case DataKind::Int64:
        return m_payload.As<int64_t>();
    case DataKind::Double:
        return Truncate<int64_t>(m_payload.As<double>());
    case DataKind::String:
        return Text::ParseInt64(m_object.ToString()).value_or(0);
    default:
        return 0;
    }
}

double DataValue::ToNumber() const
{
    switch (m_kind) {
    case DataKind::Double:
        return m_payload.As<double>();
    case DataKind::String:
        return Text::ParseDouble(m_object.ToString()).value_or(0);
    default:
        // An Int64 beyond 2^53 may be rounded here, as a double cannot hold each one.
        return static_cast<double>(ToInt64());
    }
}

std::optional<std::string> DataValue::ScalarText() const
{
    switch (m_kind) {
    case DataKind::Bool:
        return StringUtils::Format("{0}", ToBoolean());
    case DataKind::Integer:
    case DataKind::Int64:
        return StringUtils::Format("{0}", ToInt64());
    case DataKind::Double:
        return StringUtils::Format("{0}", ToNumber());
    case DataKind::String:
        return m_object.ToString();
    default:
        // Having no text is kept apart from empty text, so that each value class can choose its
        // own substitute.
        return std::nullopt;
    }
}

Shared<DataTable> DataTableValue::ToTable() const
{
    return table().As<Shared<DataTable>>();
}

std::string DataTableValue::ToString() const
{
    // A table or user data whose object is null falls through to ScalarText, which has nothing for
    // those kinds, and so prints "null".
    const AnyObject object = valueType() == DataKind::Table ? table() : ToUserData();
    return object ? object.ToString() : ScalarText().value_or("null");
}

Shared<DataTableEx> DataTableExValue::ToTable() const
{
    return table().As<Shared<DataTableEx>>();
}

} // namespace OrvenKit
