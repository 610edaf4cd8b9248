/*
 * Turns a class description into run-time data while the program's static objects are constructed.
 * Building a TypeBuilder enters the class's Type in the name registry, then runs the body of
 * ENGINE_REGISTER, where Field, Property, Method and Constructor append a Member and fill it with
 * shapes, type ids and lambdas. The lambdas hide the C++ types: they take an untyped instance
 * pointer and Values, and cast back to the T they were made for. A function that a member cannot
 * offer is left unset, such as the write of a const static.
 */
#pragma once

#include "engine/core/types/Codec.h"
#include "engine/core/types/MathCodecs.h"

/// Makes a class known by name and lists the members that templates, scripts and the console may reach. It stands in
/// the class's source file, inside the class's namespace:
///
///     ENGINE_REGISTER(ChestWindow)
///     {
///         type.Field("m_claim", &ChestWindow::m_claim);
///         type.Field("m_badge", &ChestWindow::m_badge).Optional();
///         type.Method("Claim", &ChestWindow::Claim);
///     }
#define ENGINE_REGISTER(Class)                                                                                         \
    static const ::Engine::TypeBuilder<Class> ENGINE_JOIN(registration, __COUNTER__)(&Class::DescribeType);            \
    void Class::DescribeType([[maybe_unused]] ::Engine::TypeBuilder<Class>& type)

/// Makes an enumeration that ENGINE_ENUM names known by its full name, in the enumeration's source file.
#define ENGINE_REGISTER_ENUM(Enum) static const ::Engine::EnumRegistration<Enum> ENGINE_JOIN(registration, __COUNTER__)

// The second macro is needed because ## pastes its operands unexpanded. Through it, __COUNTER__
// first becomes a number, so that two registrations in one file get different names, such as
// registration0 and registration1.
#define ENGINE_JOIN(a, b) ENGINE_JOIN_EXPANDED(a, b)
#define ENGINE_JOIN_EXPANDED(a, b) a##b

namespace Engine {

// Holds what does not depend on T. Type befriends this class and not the template derived from it,
// so builders reach a Type's private lists through these functions.
class TypeBuilderBase {
public:
protected:
    explicit TypeBuilderBase(Type& type);

    // The reference points into a vector of the Type and is good until the next Add to the same
    // type, so finish a member, with .Optional() for instance, before adding another.
    Member& Add(std::string_view name, Member::Kind kind, bool isStatic);
    Member& AddConstructor();

private:
    Type& m_type;
};

/// What the body of ENGINE_REGISTER calls `type`.
template <class T>
class TypeBuilder : public TypeBuilderBase {
public:
    explicit TypeBuilder(void (*describe)(TypeBuilder&)) : TypeBuilderBase(Detail::TypeStorage<T>())
    {
        describe(*this);
    }

    // Owner may be a base of T: &BoxShape2D::offset is a Vector2 Shape2D::*, and ->* on a T*
    // accepts it.
    template <class F, class Owner>
    Member& Field(std::string_view name, F Owner::* field)
    {
        Member& member = Add(name, Member::Kind::Field, false);
        member.shape = &Codec<F>::kShape;
        member.valueType = &typeid(F);
        // `self` must be the address of the T itself. The cast from void* adjusts nothing, so a
        // pointer to a base part at another address would read the wrong bytes.
        member.read = [field](void* self) { return Codec<F>::Write(static_cast<T*>(self)->*field); };
        if constexpr (WritesInPlace<F>) {
            member.readInto = [field](void* self, Value& into) { ToValueInto(static_cast<T*>(self)->*field, into); };
        }
        member.write = [field](void* self, const Value& value) {
            Codec<F>::Read(value, static_cast<T*>(self)->*field);
        };
        // With a null `from`, the target keeps its value and just has its references remapped.
        // Remapping comes after the copy, which would otherwise bring the source's references
        // back.
        member.copy = [field](const void* from, void* to, const CloneMap& map) {
            F& target = static_cast<T*>(to)->*field;
            if (from) {
                target = static_cast<const T*>(from)->*field;
            }
            RemapReferences(target, map);
        };
        return member;
    }

    /// A static field, read-only when it is const.
    template <class F>
    Member& Field(std::string_view name, F* field)
    {
        Member& member = Add(name, Member::Kind::Field, true);
        member.shape = &Codec<std::remove_const_t<F>>::kShape;
        member.valueType = &typeid(F);
        member.read = [field](void*) { return ToValue(*field); };
        if constexpr (!std::is_const_v<F>) {
            member.write = [field](void*, const Value& value) { Codec<F>::Read(value, *field); };
        }
        return member;
    }

    /// A getter and an optional setter, both of the instance or both static. Templates can set it; Clone leaves it
    /// alone.
    template <class Getter, class Setter = std::nullptr_t>
    Member& Property(std::string_view name, Getter getter, Setter setter = nullptr)
    {
        using F = std::remove_cvref_t<decltype(Invoke(getter, nullptr))>;
        // The getter alone decides whether the property is static, so the setter has to be of the
        // same sort. A lambda counts as static and gets no self.
        Member& member = Add(name, Member::Kind::Property, !std::is_member_function_pointer_v<Getter>);
        member.shape = &Codec<F>::kShape;
        member.valueType = &typeid(F);
        member.read = [getter](void* self) { return ToValue<F>(Invoke(getter, self)); };
        if constexpr (WritesInPlace<F>) {
            member.readInto = [getter](void* self, Value& into) { ToValueInto<F>(Invoke(getter, self), into); };
        }
        if constexpr (!std::is_null_pointer_v<Setter>) {
            member.write = [setter](void* self, const Value& value) { Invoke(setter, self, FromValue<F>(value)); };
        }
        return member;
    }

    template <class Result, class Owner, class... Args>
    Member& Method(std::string_view name, Result (Owner::*method)(Args...))
    {
        return AddMethod<Args...>(name, method);
    }

    template <class Result, class Owner, class... Args>
    Member& Method(std::string_view name, Result (Owner::*method)(Args...) const)
    {
        return AddMethod<Args...>(name, method);
    }

    /// A constructor of an engine object that takes these arguments. The one without any needs no entry.
    template <class... Args>
        requires(sizeof...(Args) > 0 && std::is_base_of_v<Object, T>)
    Member& Constructor()
    {
        Member& member = AddConstructor();
        member.parameters = {&Codec<Args>::kShape...};
        member.parameterTypes = {&typeid(Args)...};
        member.valueType = &typeid(T);
        // Arguments go by position: Constructor<int32_t, float>() reads an int32_t from
        // arguments[0] and a float from arguments[1]. The span's index is unchecked, so the caller
        // must pass at least as many values as there are parameters.
        member.invoke = [](void*, std::span<const Value> arguments) -> Value {
            return [&]<size_t... I>(std::index_sequence<I...>) {
                return Value(Ref<Object>(new T(FromValue<Args>(arguments[I])...)));
            }(std::index_sequence_for<Args...>{});
        };
        return member;
    }

    /// A static method, or a free function that is to count as one.
    template <class Result, class... Args>
    Member& Method(std::string_view name, Result (*function)(Args...))
    {
        return AddMethod<Args...>(name, function);
    }

private:
    template <class Function, class... Args>
    static decltype(auto) Invoke(Function function, [[maybe_unused]] void* self, Args&&... args)
    {
        if constexpr (std::is_member_function_pointer_v<Function>) {
            return (static_cast<T*>(self)->*function)(std::forward<Args>(args)...);
        } else {
            return function(std::forward<Args>(args)...);
        }
    }

    template <class... Args, class Function>
    Member& AddMethod(std::string_view name, Function function)
    {
        Member& member = Add(name, Member::Kind::Method, !std::is_member_function_pointer_v<Function>);
        member.parameters = {&Codec<std::remove_cvref_t<Args>>::kShape...};
        member.parameterTypes = {&typeid(std::remove_cvref_t<Args>)...};
        // Both lambdas return decltype(auto) to keep the method's exact return type, from which
        // Result below tells a Routine, void and other results apart.
        const auto call = [function](void* self, std::span<const Value> arguments) -> decltype(auto) {
            return [&]<size_t... I>(std::index_sequence<I...>) -> decltype(auto) {
                return Invoke(function, self, FromValue<std::remove_cvref_t<Args>>(arguments[I])...);
            }(std::index_sequence_for<Args...>{});
        };
        using Result = decltype(call(nullptr, std::span<const Value>{}));
        member.valueType = &typeid(std::remove_cvref_t<Result>);
        // A method that returns a Routine is stored in `begin` and gets no `invoke`; any other
        // gets `invoke` and no `begin`.
        if constexpr (std::is_same_v<Result, Routine>) {
            member.begin = call;
        } else {
            member.invoke = [call](void* self, std::span<const Value> arguments) -> Value {
                if constexpr (std::is_void_v<Result>) {
                    call(self, arguments);
                    return {};
                } else {
                    return ToValue(call(self, arguments));
                }
            };
        }
        return member;
    }
};

/// What ENGINE_REGISTER_ENUM makes.
template <NamedEnum E>
class EnumRegistration : public TypeBuilderBase {
public:
    // There is no body to run: the enumerators came with the facts that TypeStorage<E> collected.
    EnumRegistration() : TypeBuilderBase(Detail::TypeStorage<E>()) {}
};

} // namespace Engine
