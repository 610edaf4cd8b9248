#include "kit/base/values/SValue.h"

#include "kit/base/data/Dataset.h"

namespace OrvenKit {

constinit const SValue SValue::nil;

void SValue::Reset()
{
    const Shared<Dataset> dataset = m_type == DataType::Dataset ? Get<Shared<Dataset>>() : nullptr;
    // First, so that a dataset that leads back to this value ends the walk here.
    *this = nil;
    if (dataset) {
        dataset->Clear();
    }
}

SValue SValue::WithoutEnumType() const
{
    constexpr int32_t kCodeToKind = static_cast<int32_t>(DataType::SByte) - static_cast<int32_t>(TypeCode::SByte);
    SValue integer = *this;
    if (const TypeCode code = TypeID(m_type).GetEnumUnderlyingTypeCode(); code != TypeCode::Empty) {
        integer.m_type = static_cast<DataType>(static_cast<int32_t>(code) + kCodeToKind);
    }
    return integer;
}

bool SValue::Equals(const SValue& other) const
{
    if (m_type != other.m_type || !HasValue()) {
        return false;
    }
    if (m_type >= DataType::_ValueTypeBegin && m_type < DataType::_ValueTypeEnd) {
        return m_payload == other.m_payload;
    }
    const TypeID::Info info = TypeIDDatabase::ToTypeInfo(TypeID(m_type)).value();
    if (info.PayloadsEqual) {
        return info.PayloadsEqual(m_payload, other.m_payload);
    }
    if (info.IsUnmanaged && info.Size <= PODValue::Size) {
        return m_payload == other.m_payload;
    }
    return m_reference == other.m_reference;
}

} // namespace OrvenKit
