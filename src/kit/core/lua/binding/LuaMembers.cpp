#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/types/Member.h"
#include "kit/core/lua/binding/LuaBinder.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/LuaValues.h"

#include <algorithm>

namespace OrvenKit::LuaBinder {

using Engine::Member;

namespace {

/// Members last for the run, so Lua only borrows them.
void PushMemberObject(NativeLuaState L, const Member& member)
{
    lua_pushobject(L, Shared<const Member>(std::shared_ptr<const Member>(std::shared_ptr<void>(), &member)));
}

const Member* ReadMemberObject(NativeLuaState L, int32_t index)
{
    return lua_toobject(L, index).As<Shared<const Member>>().get();
}

/// Stands for a C++ type that scripts cannot name, so that no signature picks it.
const ScriptType& Unnamed()
{
    static const ScriptType unnamed{.fullName = "?", .shortName = "?"};
    return unnamed;
}

const ScriptType* TypeOf(const std::type_info* info)
{
    const ScriptType* type = info ? ScriptType::Of(*info) : nullptr;
    return type ? type : &Unnamed();
}

bool IsVoid(const Member& member)
{
    return member.valueType == nullptr || *member.valueType == typeid(void);
}

/// The public members of that name and kind, the class's own first, then those of its bases.
std::vector<const Member*> FindMembers(const ScriptType& type, std::string_view name, Member::Kind kind, bool isStatic)
{
    std::vector<const Member*> found;
    for (const Type* level = type.engineType; level; level = level->base()) {
        for (const Member& member : level->members()) {
            if (member.name == name && member.kind == kind && member.isStatic == isStatic) {
                found.push_back(&member);
            }
        }
    }
    return found;
}

/// The Lua name of a member: the third argument when it is a text or a number.
std::string LuaName(NativeLuaState L, std::string_view memberName)
{
    return L.GetTop() >= 3 && L.IsString(3) ? L.ToString(3) : std::string(memberName);
}

int RegisterValue(NativeLuaState L, Member::Kind kind, bool isStatic)
{
    if (!L.IsTable(1)) {
        return 0;
    }
    const std::string signature = L.ToString(2);
    std::optional<MemberSignature> parsed = MemberSignature::Parse(signature);
    if (!parsed) {
        parsed = MemberSignature{.memberName = std::string(Engine::Text::Trim(signature))};
    }
    if (parsed->memberName.empty()) {
        return 0;
    }
    L.RawGetField(1, "__ctype");
    const ScriptType* type = ReadClassType(L, -1);
    L.Pop();
    if (!type) {
        return 0;
    }
    const std::vector<const Member*> members = FindMembers(*type, parsed->memberName, kind, isStatic);
    if (members.empty()) {
        if (kind == Member::Kind::Field) {
            LogError("There is no such field: {0} in {1}", signature, type->fullName);
        } else {
            LogError("There is no such property: {0} in {1}", signature, type->fullName);
        }
        return 0;
    }
    const std::string luaName = LuaName(L, parsed->memberName);
    const Member* chosen = members.front();
    if (!parsed->typeName.empty()) {
        const ScriptType* wanted =
            CurrentContext() ? CurrentContext()->typeHelper().FindType(parsed->typeName) : nullptr;
        const auto typed =
            std::ranges::find_if(members, [&](const Member* m) { return TypeOf(m->valueType) == wanted; });
        if (!wanted || typed == members.end()) {
            if (kind == Member::Kind::Field) {
                LogError("There is no such field: {0} with type {1} in {2}", parsed->memberName, parsed->typeName,
                         type->fullName);
            } else {
                LogError("There is no such property: {0} with type {1} in {2}", parsed->memberName, parsed->typeName,
                         type->fullName);
            }
            return 0;
        }
        chosen = *typed;
    }
    PushMemberObject(L, *chosen);
    L.RawSetField(1, luaName);
    L.SetTop(1);
    return 1;
}

int InvokeMethod(NativeLuaState L, bool isStatic)
{
    const Member* method = ReadMemberObject(L, NativeLuaState::UpvalueIndex(1));
    try {
        if (!method) {
            throw std::runtime_error("no method to call");
        }
        Engine::Instance instance;
        if (!isStatic) {
            const Ref<Object> target = lua_toobject(L, 1).As<Ref<Object>>();
            if (!target) {
                L.PushNil();
                return IsVoid(*method) ? 0 : 1;
            }
            instance = Engine::Instance(*target);
        }
        const int32_t first = isStatic ? 1 : 2;
        std::vector<Engine::Value> arguments;
        for (size_t i = 0; i < method->parameters.size(); ++i) {
            arguments.push_back(ReadObjectAsType(L, *method->parameters[i], first + static_cast<int32_t>(i)));
        }
        const Engine::Value result = method->Call(instance, arguments);
        if (IsVoid(*method)) {
            return 0;
        }
        PushObject(L, result);
        return 1;
    } catch (const std::exception& error) {
        LogError(error);
        if (isStatic) {
            LogError("InvokeStaticMethod: {0}", method ? method->name : "??");
        } else {
            LogError("InvokeInstanceMethod: {0}", method ? method->name : "??");
        }
        return 0;
    }
}

int InvokeStaticMethod(NativeLuaState L)
{
    return InvokeMethod(L, true);
}

int InvokeInstanceMethod(NativeLuaState L)
{
    return InvokeMethod(L, false);
}

int InvokeConstructor(NativeLuaState L)
{
    const int32_t given = L.GetTop();
    try {
        Ref<Object> made;
        if (const Member* constructor = ReadMemberObject(L, NativeLuaState::UpvalueIndex(1))) {
            std::vector<Engine::Value> arguments(constructor->parameters.size());
            for (size_t i = 0; i < arguments.size() && static_cast<int32_t>(i) < given; ++i) {
                arguments[i] = ReadObjectAsType(L, *constructor->parameters[i], static_cast<int32_t>(i) + 1);
            }
            made = constructor->Construct(arguments);
        } else if (const ScriptType* type = ReadClassType(L, NativeLuaState::UpvalueIndex(1));
                   type && type->engineType) {
            made = type->engineType->Create();
        }
        if (!made) {
            return 0;
        }
        lua_pushobject(L, made);
        return 1;
    } catch (const std::exception& error) {
        LogError(error);
        return 0;
    }
}

int RegisterMethod(NativeLuaState L, bool isStatic)
{
    if (!L.IsTable(1)) {
        return 0;
    }
    const std::string signature = L.ToString(2);
    const std::optional<MethodSignature> parsed = MethodSignature::Parse(signature);
    if (!parsed || parsed->methodName.empty()) {
        return 0;
    }
    L.RawGetField(1, "__ctype");
    const ScriptType* type = ReadClassType(L, -1);
    L.Pop();
    if (!type) {
        return 0;
    }
    const std::vector<const Member*> members = FindMembers(*type, parsed->methodName, Member::Kind::Method, isStatic);
    if (members.empty()) {
        LogError("There is no such method: {0} in {1}", signature, type->fullName);
        return 0;
    }
    const std::string luaName = LuaName(L, parsed->methodName);
    std::vector<ScriptMethod> described;
    for (const Member* member : members) {
        ScriptMethod& method = described.emplace_back(ScriptMethod{.name = std::string(member->name)});
        method.returnType = TypeOf(member->valueType);
        for (const std::type_info* parameter : member->parameterTypes) {
            method.parameters.push_back({.type = TypeOf(parameter)});
        }
    }
    Context* context = CurrentContext();
    const ScriptMethod* selected = context ? context->typeHelper().SelectMethod(described, *parsed) : nullptr;
    if (!selected) {
        return 0;
    }
    PushMemberObject(L, *members[static_cast<size_t>(selected - described.data())]);
    L.PushHostClosure(isStatic ? LuaCallback<InvokeStaticMethod> : LuaCallback<InvokeInstanceMethod>, 1);
    L.RawSetField(1, luaName);
    L.SetTop(1);
    return 1;
}

const Member* FindConstructor(const Type& type, std::span<const ScriptType* const> wanted)
{
    for (const Member& constructor : type.constructors()) {
        if (std::ranges::equal(constructor.parameterTypes, wanted, {}, TypeOf)) {
            return &constructor;
        }
    }
    return nullptr;
}

int RegisterConstructor(NativeLuaState L)
{
    const auto refuse = [&] {
        L.PushBoolean(false);
        return 1;
    };
    if (!L.IsTable(1)) {
        return refuse();
    }
    L.RawGetField(1, "__ctype");
    const ScriptType* type = ReadClassType(L, -1);
    L.Pop();
    if (!type || !type->engineType) {
        return refuse();
    }
    const std::string list = L.GetTop() >= 2 && !L.IsNil(2) ? L.ToString(2) : std::string();
    std::vector<const ScriptType*> parameters;
    if (!Engine::Text::Trim(list).empty()) {
        for (const std::string& part : Engine::Text::Split(list, ',')) {
            const ScriptType* parameter =
                CurrentContext() ? CurrentContext()->typeHelper().ParseFullTypeName(Engine::Text::Trim(part)) : nullptr;
            if (!parameter) {
                return refuse();
            }
            parameters.push_back(parameter);
        }
    }
    if (parameters.empty()) {
        if (!type->engineType->canCreate()) {
            return refuse();
        }
        PushClassType(L, *type);
        L.PushHostClosure(LuaCallback<InvokeConstructor>, 1);
        L.RawSetField(1, "new");
        L.NewTable();
        PushClassType(L, *type);
        L.PushHostClosure(LuaCallback<InvokeConstructor>, 1);
        L.RawSetField(-2, "__call");
        L.SetMetaTable(1);
    } else {
        const Member* constructor = FindConstructor(*type->engineType, parameters);
        if (!constructor) {
            return refuse();
        }
        PushMemberObject(L, *constructor);
        L.PushHostClosure(LuaCallback<InvokeConstructor>, 1);
        L.RawSetField(1, "new_" + std::to_string(parameters.size()));
    }
    L.SetTop(1);
    return 1;
}

/// The target of an instance accessor: at 1, as a host object; null when it is missing or destroyed.
Engine::Instance Target(NativeLuaState L, bool& found)
{
    const AnyObject object = ReadObject(L, 1);
    const Ref<Object> target = object.As<Ref<Object>>();
    found = static_cast<bool>(target);
    return found ? Engine::Instance(*target) : Engine::Instance();
}

int Get(NativeLuaState L, const Member& member)
{
    try {
        bool found = true;
        const Engine::Instance instance = member.isStatic ? Engine::Instance() : Target(L, found);
        if (!found || !member.canRead()) {
            L.PushNil();
            return 1;
        }
        PushObject(L, member.Get(instance));
    } catch (const LuaError&) {
        throw;
    } catch (const std::exception& error) {
        LogError(error);
        L.PushNil();
    }
    return 1;
}

void Set(NativeLuaState L, const Member& member)
{
    try {
        bool found = true;
        const Engine::Instance instance = member.isStatic ? Engine::Instance() : Target(L, found);
        if (found && member.canWrite()) {
            member.Set(instance, ReadObjectAsType(L, *member.shape, 3));
        }
    } catch (const LuaError&) {
        throw;
    } catch (const std::exception& error) {
        LogError(error);
    }
}

int RegFieldOf(NativeLuaState L)
{
    return RegisterValue(L, Member::Kind::Field, false);
}
int RegSFieldOf(NativeLuaState L)
{
    return RegisterValue(L, Member::Kind::Field, true);
}
int RegPropOf(NativeLuaState L)
{
    return RegisterValue(L, Member::Kind::Property, false);
}
int RegSPropOf(NativeLuaState L)
{
    return RegisterValue(L, Member::Kind::Property, true);
}
int RegMethodOf(NativeLuaState L)
{
    return RegisterMethod(L, false);
}
int RegSMethodOf(NativeLuaState L)
{
    return RegisterMethod(L, true);
}

} // namespace

int RegField(lua_State* state)
{
    return LuaCallback<RegFieldOf>(state);
}
int RegSField(lua_State* state)
{
    return LuaCallback<RegSFieldOf>(state);
}
int RegProp(lua_State* state)
{
    return LuaCallback<RegPropOf>(state);
}
int RegSProp(lua_State* state)
{
    return LuaCallback<RegSPropOf>(state);
}
int RegMethod(lua_State* state)
{
    return LuaCallback<RegMethodOf>(state);
}
int RegSMethod(lua_State* state)
{
    return LuaCallback<RegSMethodOf>(state);
}
int RegCtor(lua_State* state)
{
    return LuaCallback<RegisterConstructor>(state);
}

bool IsMemberAccessor(NativeLuaState L, int32_t index)
{
    const Member* member = ReadMemberObject(L, index);
    return member && (member->kind == Member::Kind::Field || member->kind == Member::Kind::Property);
}

int GetMember(NativeLuaState L, int32_t accessor)
{
    return Get(L, *ReadMemberObject(L, accessor));
}

void SetMember(NativeLuaState L, int32_t accessor)
{
    Set(L, *ReadMemberObject(L, accessor));
}

} // namespace OrvenKit::LuaBinder
