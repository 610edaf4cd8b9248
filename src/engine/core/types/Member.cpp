/*
 * Carries out access to members by name. An Instance pairs an address with its type, and a Member
 * calls the function stored for an operation once it has checked that there is one and, for calls,
 * that the argument count matches. Self turns the instance into the address of the owner's part,
 * which is what the stored functions receive. The free functions at the end do this for whole sets
 * of fields; the struct codec uses them, so nested structs come back through here.
 */
#include "engine/core/types/Member.h"

#include "engine/core/Object.h"
#include "engine/core/SceneChanges.h"

#include <fmt/format.h>

namespace Engine {

namespace {

[[noreturn]] void Refuse(const Member& member, std::string_view why)
{
    throw ValueError(fmt::format("{}.{}: {}", member.owner->name(), member.name, why));
}

void* Self(const Member& member, Instance instance)
{
    // A static member needs no object, so an empty Instance is enough; AddressAs would throw for
    // it.
    return member.isStatic ? nullptr : instance.AddressAs(*member.owner);
}

template <class Visit>
void ForEachField(const Type& type, Visit visit)
{
    for (const Type* level : type.lineage()) {
        for (const Member& member : level->members()) {
            if (member.kind == Member::Kind::Field && !member.isStatic) {
                visit(member);
            }
        }
    }
}

} // namespace

// Relies on `type` being declared before `address` in Instance, since the second initialiser uses
// the first.
Instance::Instance(Object& object) : type(&object.GetType()), address(type->facts().fromObject(&object)) {}

void* Instance::AddressAs(const Type& base) const
{
    if (!type || !address || !type->IsA(base)) {
        throw ValueError(fmt::format("expected an instance of {}", base.name()));
    }
    void* part = address;
    // A base part may lie at another address than the whole, so the pointer is adjusted one level
    // at a time. The walk stops only at `base`, which is why IsA is tested first.
    for (const Type* level = type; level != &base; level = level->base()) {
        part = level->facts().toBase(part);
    }
    return part;
}

Value Member::Get(Instance instance) const
{
    if (!read) {
        Refuse(*this, "cannot be read");
    }
    return read(Self(*this, instance));
}

void Member::GetInto(Instance instance, Value& into) const
{
    if (!readInto) {
        into = Get(instance);
        return;
    }
    readInto(Self(*this, instance), into);
}

void Member::Set(Instance instance, const Value& value) const
{
    if (!write) {
        Refuse(*this, "cannot be written");
    }
    // A field written by name passes by no setter that could note the change.
    SceneChanges::Note();
    try {
        write(Self(*this, instance), value);
    } catch (const ValueError& error) {
        // Puts the owner and name before the message; through nested structs this builds up a path
        // to the failing field.
        Refuse(*this, error.what());
    }
}

Value Member::Call(Instance instance, std::span<const Value> arguments) const
{
    if (!invoke) {
        Refuse(*this, begin ? "is a routine: begin it instead" : "cannot be called");
    }
    if (arguments.size() != parameters.size()) {
        Refuse(*this, fmt::format("takes {} arguments, not {}", parameters.size(), arguments.size()));
    }
    return invoke(Self(*this, instance), arguments);
}

Ref<Object> Member::Construct(std::span<const Value> arguments) const
{
    if (kind != Kind::Constructor || !invoke) {
        Refuse(*this, "is no constructor");
    }
    if (arguments.size() != parameters.size()) {
        Refuse(*this, fmt::format("takes {} arguments, not {}", parameters.size(), arguments.size()));
    }
    // There is no object yet, so self is null.
    return invoke(nullptr, arguments).AsObject();
}

Routine Member::Begin(Instance instance, std::span<const Value> arguments) const
{
    if (!begin) {
        Refuse(*this, "is no routine");
    }
    if (arguments.size() != parameters.size()) {
        Refuse(*this, fmt::format("takes {} arguments, not {}", parameters.size(), arguments.size()));
    }
    return begin(Self(*this, instance), arguments);
}

Value ReadFields(Instance instance)
{
    Value map = Value::Map();
    ForEachField(*instance.type, [&](const Member& field) { map.Set(field.name, field.Get(instance)); });
    return map;
}

void WriteFields(Instance instance, const Value& map, bool ignoreUnknown)
{
    // Properties can be set here, though ReadFields leaves them out. Entries are set in the map's
    // order, and those before one that throws stay set.
    for (const auto& [name, value] : map.AsMap()) {
        const Member* member = instance.type->FindMember(name);
        if (member && !member->isStatic) {
            member->Set(instance, value);
        } else if (!ignoreUnknown) {
            throw ValueError(fmt::format("{} has no field '{}'", instance.type->name(), name));
        }
    }
}

void CopyFields(Instance from, Instance to, const CloneMap& map)
{
    ForEachField(*from.type, [&](const Member& field) { field.copy(Self(field, from), Self(field, to), map); });
}

void RemapFields(Instance instance, const CloneMap& map)
{
    // With a null source, copy keeps the field's own value and only turns its references.
    ForEachField(*instance.type, [&](const Member& field) { field.copy(nullptr, Self(field, instance), map); });
}

} // namespace Engine
