/*
 * Resolves type and member names at run time, then reads, writes or calls what they lead to. Entry
 * points that take a type name pass it through FindType, and the lookup of a member then goes
 * through a ReflectionTarget, whose Find decides whether the name fits the wanted kind. Failed
 * lookups end in Report, which picks the log level from debug mode and a per-thread counter that
 * DisableRflxErrorScope raises and lowers. A write tries the value as given and converts it only
 * after a refusal.
 */
#include "kit/base/runtime/types/Reflection.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/StringUtils.h"

namespace OrvenKit::Utils {
namespace {

constexpr std::string_view kGetFailed = R"(RflxGetValue( "{0}", "{1}", "{2}" ) failed!)";

// A count rather than a flag, so that when an inner scope ends, an outer one on the same thread
// still holds.
thread_local int32_t t_disableReflectionErrorCheck = 0;

void Report(const auto&... message)
{
    if (UDebug::enabled() || t_disableReflectionErrorCheck > 0) {
        ULogFile::sharedInstance().LogWarning(message...);
    } else {
        ULogFile::sharedInstance().LogError(message...);
    }
}

std::string ReflectionNameOf(const Type* type)
{
    return type != nullptr ? type->fullName() : "null";
}

std::string TextOf(const Value::List& parameters)
{
    return parameters.empty() ? "null" : Value(parameters).ToString();
}

// A plain name is looked up directly. A pattern is held against full names only, in the order of
// Types::All(), which decides between several matches.
const Type* FindOne(std::string_view name)
{
    if (!StringUtils::ContainsWildcardChar(name)) {
        return Types::Find(name);
    }
    for (const Type* type : Types::All()) {
        if (StringUtils::MatchWildcard(type->fullName(), name)) {
            return type;
        }
    }
    return nullptr;
}

/// The type whose members are meant, and the instance unless they are the static ones.
struct ReflectionTarget {
    // A given type wins and the instance is dropped, even when both are passed. From then on an
    // empty owner is the sign that static members are meant.
    ReflectionTarget(const Type* staticType, Instance instance)
        : type(staticType != nullptr ? staticType : instance.type), owner(staticType != nullptr ? Instance() : instance)
    {}

    const Member* Find(std::string_view name, bool isMethod) const
    {
        const Member* member = type != nullptr ? type->FindMember(name) : nullptr;
        const bool isStatic = owner.type == nullptr;
        // Static and instance members do not stand in for each other: a static method is not found
        // through an instance, nor an instance field through a type alone.
        if (member == nullptr || member->isStatic != isStatic || (member->kind == Member::Kind::Method) != isMethod) {
            return nullptr;
        }
        // A static field or property must be declared by the type itself, so an inherited one is
        // refused here. Methods and instance members may belong to a base.
        return isMethod || !isStatic || member->owner == type ? member : nullptr;
    }

    Value Read(std::string_view name) const
    {
        const Member* member = Find(name, false);
        return member != nullptr ? member->Get(owner) : Value();
    }

    const Type* type;
    Instance owner;
};

std::optional<double> ReflectionNumberOf(const Value& value)
{
    if (value.isString()) {
        return Text::ParseDouble(value.AsString());
    }
    if (value.isBool()) {
        return value.AsBool() ? 1 : 0;
    }
    return value.isNumber() ? std::optional(value.AsReal()) : std::nullopt;
}

template <class T>
Value OrNull(const std::optional<T>& value)
{
    return value ? Value(*value) : Value();
}

/// Null when there is no conversion.
Value Converted(const Value& value, Shape::Kind kind)
{
    const std::optional<double> number = ReflectionNumberOf(value);
    switch (kind) {
    case Shape::Kind::Bool:
        // Any number but 0 becomes true, while text has to pass ParseBool, whatever number it may
        // hold.
        return value.isString() ? OrNull(Text::ParseBool(value.AsString())) : number ? Value(*number != 0) : Value();
    case Shape::Kind::Integer:
        // Text is parsed as an integer directly and not by way of the double above, which cannot
        // hold every integer beyond 2^53. Numbers round half to even: 2.5 gives 2 and 3.5 gives 4.
        return value.isString() ? OrNull(Text::ParseInt64(value.AsString()))
               : number         ? Value(RoundHalfEven(*number))
                                : Value();
    case Shape::Kind::Real:
        return OrNull(number);
    case Shape::Kind::String:
        // Booleans are taken out first because they have a number too, and would otherwise take
        // the numeric branch.
        return value.isBool() ? StringUtils::ToString(value.AsBool()) : number ? value.ToString() : Value();
    default:
        return {};
    }
}

// Turns only a ValueError into false; other exceptions from the member go on to the caller.
bool TryWrite(const Member& member, Instance owner, const Value& value)
{
    try {
        member.Set(owner, value);
        return true;
    } catch (const ValueError&) {
        return false;
    }
}

} // namespace

const Type* FindType(std::string_view typeName)
{
    // A leading bar rules out the whole name: "|A" gives null without A being tried.
    if (typeName.starts_with('|')) {
        return nullptr;
    }
    for (const std::string& alternative : StringUtils::Split(typeName, "|", true)) {
        if (const Type* type = FindOne(alternative)) {
            return type;
        }
    }
    return nullptr;
}

Value RflxGetValue(std::string_view typeName, std::string_view memberName, std::string_view assemblyName)
{
    // An unknown type needs no check of its own: with a null type and no instance, Read answers
    // null, which is reported below.
    Value value = ReflectionTarget(FindType(typeName), {}).Read(memberName);
    if (value.isNull()) {
        Report(kGetFailed, typeName, memberName, assemblyName);
    }
    return value;
}

Value RflxGetValue(const Type* type, std::string_view memberName, Instance owner)
{
    const ReflectionTarget target(type, owner);
    Value value = target.Read(memberName);
    if (value.isNull()) {
        Report(kGetFailed, ReflectionNameOf(target.type), memberName, ReflectionNameOf(target.owner.type));
    }
    return value;
}

bool RflxSetValue(std::string_view typeName, std::string_view memberName, const Value& value)
{
    // An unknown type name reaches the other overload as a null type, so the report shows "null"
    // in place of the name asked for.
    return RflxSetValue(FindType(typeName), memberName, value);
}

bool RflxSetValue(const Type* type, std::string_view memberName, const Value& value, Instance owner)
{
    const ReflectionTarget target(type, owner);
    const Member* member = target.Find(memberName, false);
    // Only a field is tested for being writable here. A property goes on to Set, where a
    // ValueError leads to the second try below.
    if (member == nullptr || (member->kind == Member::Kind::Field && !member->canWrite())) {
        Report(R"(RflxSetValue( "{0}", "{1}", {2}, {3} ) failed!)", ReflectionNameOf(target.type), memberName, value,
               ReflectionNameOf(target.owner.type));
        return false;
    }
    if (TryWrite(*member, target.owner, value)) {
        return true;
    }
    // A null result means that no conversion exists and must not be written as if it were the
    // value. If an integer member refuses the text "12", the second try passes the number 12.
    const Value converted = Converted(value, member->shape->kind);
    return !converted.isNull() && TryWrite(*member, target.owner, converted);
}

Value RflxStaticCall(std::string_view typeName, std::string_view funcName, const Value::List& parameters,
                     std::string_view assemblyName)
{
    // The name alone selects the function; the parameters play no part in the search.
    if (const Member* function = ReflectionTarget(FindType(typeName), {}).Find(funcName, true)) {
        return function->Call({}, parameters);
    }
    Report(R"(RflxStaticCall( "{0}", "{1}", {2}, "{3}" ) failed!)", typeName, funcName, TextOf(parameters),
           assemblyName);
    return {};
}

Value RflxStaticCall(const Type* type, std::string_view funcName, const Value::List& parameters)
{
    if (const Member* function = ReflectionTarget(type, {}).Find(funcName, true)) {
        return function->Call({}, parameters);
    }
    Report(R"(RflxStaticCall( "{0}", "{1}", {2} ) failed!)", ReflectionNameOf(type), funcName, TextOf(parameters));
    return {};
}

Value RflxCall(Instance owner, std::string_view funcName, const Value::List& parameters)
{
    // The null type makes the target take its type from the owner, so only instance methods are
    // found.
    if (const Member* function = ReflectionTarget(nullptr, owner).Find(funcName, true)) {
        return function->Call(owner, parameters);
    }
    if (owner.type != nullptr) {
        Report(R"(RflxCall( "{0}", "{1}", {2} ) failed!)", ReflectionNameOf(owner.type), funcName, TextOf(parameters));
    }
    return {};
}

// The condition is kept so that the destructor takes back exactly what was added here. As the
// counter belongs to the thread, the scope has to end on the thread that began it.
DisableRflxErrorScope::DisableRflxErrorScope(bool condition) : m_active(condition)
{
    t_disableReflectionErrorCheck += m_active ? 1 : 0;
}

DisableRflxErrorScope::~DisableRflxErrorScope()
{
    t_disableReflectionErrorCheck -= m_active ? 1 : 0;
}

} // namespace OrvenKit::Utils
