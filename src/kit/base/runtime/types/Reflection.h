#pragma once

#include "engine/core/Value.h"
#include "engine/core/types/Member.h"
#include "kit/base/Kit.h"

#include <string_view>

/// Reaching registered types and members by name. A member operation that finds nothing logs a failure, and answers
/// null or false; what a member itself throws passes to the caller.
///
/// The program is one module, so an `assemblyName` only appears in the reports.
namespace OrvenKit::Utils {

/// By full or short name. "A|B" tries A and then B, and a wildcard pattern takes the first full name that it matches.
const Type* FindType(std::string_view typeName);

/// These read a field or property. A null value counts as a failure.
Value RflxGetValue(std::string_view typeName, std::string_view memberName, std::string_view assemblyName = {});
/// A static member of `type` itself; with a null `type`, a member of `owner`.
Value RflxGetValue(const Type* type, std::string_view memberName, Instance owner = {});

/// These convert between numbers, booleans and their texts where need be. A member that is there but refuses the
/// value is answered with false and no report.
bool RflxSetValue(std::string_view typeName, std::string_view memberName, const Value& value);
bool RflxSetValue(const Type* type, std::string_view memberName, const Value& value, Instance owner = {});

/// These look in the type and then in its bases.
Value RflxStaticCall(std::string_view typeName, std::string_view funcName, const Value::List& parameters = {},
                     std::string_view assemblyName = {});
Value RflxStaticCall(const Type* type, std::string_view funcName, const Value::List& parameters = {});
/// Null without a report when there is no owner.
Value RflxCall(Instance owner, std::string_view funcName, const Value::List& parameters = {});

/// While an active one lives, its thread's failures are warnings instead of errors, as they always are in debug mode.
class DisableRflxErrorScope {
public:
    explicit DisableRflxErrorScope(bool condition = true);
    DisableRflxErrorScope(const DisableRflxErrorScope&) = delete;
    DisableRflxErrorScope& operator=(const DisableRflxErrorScope&) = delete;
    ~DisableRflxErrorScope();

private:
    bool m_active;
};

} // namespace OrvenKit::Utils
