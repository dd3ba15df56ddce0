#include "audio/CLazyLibrary.h"

#include <dlfcn.h>

CLazyLibrary::CLazyLibrary(const char* soname) : m_soname(soname) {}

bool CLazyLibrary::Load()
{
    std::call_once(m_once, [this] {
        // Local: the program reaches the library only through the addresses it asks for,
        // and nothing loaded later binds to it by accident.
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (m_handle == nullptr)
            m_error = QString::fromLocal8Bit(dlerror());
    });
    return m_handle != nullptr;
}

QString CLazyLibrary::Error()
{
    Load();
    return m_error;
}

void* CLazyLibrary::Symbol(const char* name)
{
    if (!Load())
        return nullptr;
    return dlsym(m_handle, name);
}
