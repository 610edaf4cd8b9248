#pragma once

#include <memory>
#include <new>

namespace Engine {

namespace Detail {

template <class T>
inline T* g_service = nullptr;

/// Where the run's one `T` lives: a service is made in place, so that its first use takes nothing from the heap but
/// what its constructor takes.
template <class T>
alignas(T) inline unsigned char g_serviceRoom[sizeof(T)];

void AddService(void (*end)());

/// Ends the services in the reverse order of their making.
void EndServices();

} // namespace Detail

/// The run's one `T`, made on first use. Services end with the run, newest first, after every engine object has been
/// destroyed: a service that needs another in its destructor uses it in its constructor. Main thread only.
template <class T>
T& Service()
{
    if (!Detail::g_service<T>) [[unlikely]] {
        Detail::g_service<T> = ::new (static_cast<void*>(Detail::g_serviceRoom<T>)) T();
        Detail::AddService([] {
            std::destroy_at(Detail::g_service<T>);
            Detail::g_service<T> = nullptr;
        });
    }
    return *Detail::g_service<T>;
}

/// The service if it has been made, or null.
template <class T>
T* FindService()
{
    return Detail::g_service<T>;
}

} // namespace Engine
