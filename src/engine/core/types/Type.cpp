/*
 * Builds and keeps the run-time Type objects and answers lookups by name. MakeType creates a Type
 * when TypeStorage first needs it, a base before its derived class; TypeBuilderBase then enters it
 * under its names, and Find and All see just the types entered so. Types may be made later from
 * several threads, hence the mutex, while the name tables are filled without it during static
 * construction.
 */
#include "engine/core/types/Type.h"

#include "engine/core/Object.h"
#include "engine/core/types/Register.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

namespace Engine {

namespace {

struct NameRegistry {
    std::mutex mutex;
    // A deque, because growing at the end leaves earlier elements where they are: Types compare by
    // address, and the maps' keys are views of their names.
    std::deque<Type> types;

    // Written only while the program loads.
    std::vector<const Type*> named;
    std::map<std::string_view, const Type*> byFullName;
    std::map<std::string_view, const Type*> byShortName;
};

NameRegistry& registry()
{
    // Made on first use, since registrations in other source files may run before this file's own
    // statics.
    static NameRegistry instance;
    return instance;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
    }
}

std::string WithoutNamespace(const std::string& fullName)
{
    // Searches back from the first '<', so that dots in template arguments do not count:
    // "Engine.Box<Engine.Key>" gives "Box<Engine.Key>".
    const size_t dot = fullName.rfind('.', fullName.find('<'));
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

} // namespace

Type::Type(const TypeFacts& facts)
    : m_facts(facts), m_fullName(Types::ReadableName(*facts.info)), m_name(WithoutNamespace(m_fullName))
{
    // The base's chain comes first, so a class has the same index in the lineage of each class
    // derived from it, which IsA relies on.
    if (facts.base) {
        m_lineage = facts.base->m_lineage;
    }
    m_lineage.push_back(this);
}

Type::~Type() = default;

Ref<Object> Type::Create() const
{
    if (!canCreate()) {
        throw std::logic_error("An object of type " + m_fullName + " cannot be made without arguments");
    }
    return m_facts.create();
}

const Member* Type::FindMember(std::string_view name) const
{
    for (const Member& member : m_members) {
        if (member.name == name) {
            return &member;
        }
    }
    return base() ? base()->FindMember(name) : nullptr;
}

const Type* Types::Find(std::string_view name)
{
    for (const auto* names : {&registry().byFullName, &registry().byShortName}) {
        if (const auto found = names->find(name); found != names->end()) {
            return found->second;
        }
    }
    return nullptr;
}

std::span<const Type* const> Types::All()
{
    return registry().named;
}

std::string Types::ReadableName(const std::type_info& info)
{
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = demangled ? demangled.get() : info.name();
    // Has to come before the next step, because the pattern itself contains "::".
    ReplaceAll(name, "(anonymous namespace)::", "");
    ReplaceAll(name, "::", ".");
    return name;
}

Type& Detail::MakeType(const TypeFacts& facts)
{
    const std::lock_guard lock(registry().mutex);
    return registry().types.emplace_back(facts);
}

TypeBuilderBase::TypeBuilderBase(Type& type) : m_type(type)
{
    NameRegistry& names = registry();
    names.named.push_back(&type);
    names.byFullName.emplace(type.fullName(), &type);
    // A second type with the same short name turns the entry into null for good: after A.Key and
    // B.Key, Find("Key") gives null, while both full names still work.
    if (const auto [entry, isNew] = names.byShortName.emplace(type.name(), &type); !isNew) {
        entry->second = nullptr;
    }
}

Member& TypeBuilderBase::AddConstructor()
{
    return m_type.m_constructors.emplace_back(
        Member{.name = m_type.name(), .kind = Member::Kind::Constructor, .isStatic = true, .owner = &m_type});
}

Member& TypeBuilderBase::Add(std::string_view name, Member::Kind kind, bool isStatic)
{
    return m_type.m_members.emplace_back(Member{.name = name, .kind = kind, .isStatic = isStatic, .owner = &m_type});
}

} // namespace Engine
