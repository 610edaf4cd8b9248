#pragma once

#include "engine/core/Value.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/values/SValue.h"

#include <span>
#include <string>

/// Between variants and JSON, for the arguments and results of plug-ins.
namespace OrvenKit::NativePlugins::JSONHelper {

/// A text is taken for JSON source, and a real goes through single precision. Null for what has no JSON form.
Value BaseValueToJSONObject(const SValue& value);
/// An item without a JSON form is logged, and keeps its place as null.
Value ArrayToJSON(std::span<const SValue> array);
Value HashTableToJSON(const Dictionary<std::string, SValue>& dict);

/// Every number becomes a `float`. An object or an array is held as the `Value` that it is.
SValue SValueFromJSON(const Value& json);

} // namespace OrvenKit::NativePlugins::JSONHelper
