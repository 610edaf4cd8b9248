#pragma once

#include "engine/core/Ref.h"
#include "engine/core/types/Enum.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The first line of every class derived from Engine::Object: `ENGINE_TYPE(ChestWindow, UIWindow);`. Leaves the
/// following members private. To list the class's fields and be found by name, see ENGINE_REGISTER in Register.h.
#define ENGINE_TYPE(Class, ...)                                                                                        \
public:                                                                                                                \
    ENGINE_STRUCT(Class, __VA_ARGS__);                                                                                 \
    const ::Engine::Type& GetType() const override                                                                     \
    {                                                                                                                  \
        return ::Engine::TypeOf<Class>();                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    static_assert(true)

/// The same for a plain struct or class, in a public section: `ENGINE_STRUCT(Key);` or `ENGINE_STRUCT(Key, Base);`.
#define ENGINE_STRUCT(Class, ...)                                                                                      \
    using Self = Class;                                                                                                \
    using Super = ::Engine::Detail::BaseOrVoid<__VA_ARGS__>;                                                           \
    friend struct ::Engine::Detail::TypeAccess;                                                                        \
    [[maybe_unused]] static void DescribeType(::Engine::TypeBuilder<Class>& type)

namespace Engine {

class Behaviour;
class Type;
struct Member;

template <class T>
class TypeBuilder;

/// What the compiler knows of a class.
struct TypeFacts {
    const std::type_info* info = nullptr;
    const Type* base = nullptr;
    void* (*toBase)(void* instance) = nullptr;

    // Of engine objects.
    void* (*fromObject)(Object* object) = nullptr;
    Object* (*create)() = nullptr;

    /// Of an enumeration that ENGINE_ENUM names.
    std::span<const EnumEntry> (*enumerators)() = nullptr;

    // Of behaviours: the frame loop visits only those that have the callback.
    int32_t executionOrder = 0;
    bool hasFixedStep = false;
    bool hasFrame = false;
    bool hasLateFrame = false;
};

/// A class at run time. There is one Type a class, so types compare by address.
class Type {
public:
    explicit Type(const TypeFacts& facts);
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;
    ~Type();

    /// "OrvenKit.RootGuard", and "RootGuard".
    const std::string& fullName() const { return m_fullName; }
    const std::string& name() const { return m_name; }

    const Type* base() const { return m_facts.base; }
    const TypeFacts& facts() const { return m_facts; }

    /// Whether this is `other` or derives from it.
    bool IsA(const Type& other) const
    {
        const size_t depth = other.m_lineage.size();
        return depth <= m_lineage.size() && m_lineage[depth - 1] == &other;
    }

    /// The root class first, this one last.
    std::span<const Type* const> lineage() const { return m_lineage; }

    bool canCreate() const { return m_facts.create != nullptr; }
    bool isEnum() const { return m_facts.enumerators != nullptr; }
    /// In the order of ENGINE_ENUM; empty unless isEnum().
    std::span<const EnumEntry> enumerators() const
    {
        return isEnum() ? m_facts.enumerators() : std::span<const EnumEntry>();
    }

    /// Makes an engine object of this type. Throws unless canCreate().
    Ref<Object> Create() const;

    /// The members that this class itself registered (see Member.h).
    const std::vector<Member>& members() const { return m_members; }
    /// The constructors that take arguments. The one without is Create().
    const std::vector<Member>& constructors() const { return m_constructors; }

    /// A member of this class, or else of the nearest base that has one of that name; or null.
    const Member* FindMember(std::string_view name) const;

    bool operator==(const Type& other) const { return this == &other; }

private:
    friend class TypeBuilderBase;

    TypeFacts m_facts;
    std::string m_fullName;
    std::string m_name;
    std::vector<const Type*> m_lineage;
    std::vector<Member> m_members;
    std::vector<Member> m_constructors;
};

/// The types that ENGINE_REGISTER has made known by name.
namespace Types {

/// By full name, or else by short name. Null when there is none, or when the short name is ambiguous.
const Type* Find(std::string_view name);

std::span<const Type* const> All();

/// A C++ type's name, with dots between namespaces.
std::string ReadableName(const std::type_info& info);

} // namespace Types

template <class T>
const Type& TypeOf();

namespace Detail {

template <class Base = void>
using BaseOrVoid = Base;

/// Reads a class's facts with the access of a friend.
struct TypeAccess {
    template <class T>
    static TypeFacts FactsOf()
    {
        TypeFacts facts{.info = &typeid(T)};
        if constexpr (requires { typename T::Super; }) {
            if constexpr (!std::is_void_v<typename T::Super>) {
                facts.base = &TypeOf<typename T::Super>();
                facts.toBase = [](void* self) -> void* { return static_cast<T::Super*>(static_cast<T*>(self)); };
            }
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            facts.fromObject = [](Object* object) -> void* { return static_cast<T*>(object); };
            if constexpr (requires { new T(); }) {
                facts.create = []() -> Object* { return new T(); };
            }
        }
        if constexpr (NamedEnum<T>) {
            facts.enumerators = &EnumEntries<T>;
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            using Default = void (Behaviour::*)();
            facts.executionOrder = T::kExecutionOrder;
            facts.hasFixedStep = !requires { requires std::is_same_v<decltype(&T::OnFixedStep), Default>; };
            facts.hasFrame = !requires { requires std::is_same_v<decltype(&T::OnFrame), Default>; };
            facts.hasLateFrame = !requires { requires std::is_same_v<decltype(&T::OnLateFrame), Default>; };
        }
        return facts;
    }
};

/// Makes a type that lasts as long as the process.
Type& MakeType(const TypeFacts& facts);

template <class T>
Type& TypeStorage()
{
    static Type& type = MakeType(TypeAccess::FactsOf<T>());
    return type;
}

} // namespace Detail

template <class T>
const Type& TypeOf()
{
    return Detail::TypeStorage<std::remove_cv_t<T>>();
}

} // namespace Engine
