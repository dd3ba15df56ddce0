#pragma once

#include <QString>

#include <mutex>

// A shared library opened the first time it is wanted, so that starting the program does not
// pay for libraries only playback uses. Once open it stays open for the life of the process:
// its threads and exit handlers may run until the very end.
class CLazyLibrary
{
public:
    explicit CLazyLibrary(const char* soname);
    CLazyLibrary(const CLazyLibrary&) = delete;
    CLazyLibrary& operator=(const CLazyLibrary&) = delete;

    // Opens the library on the first call, from any thread; false when it cannot be opened.
    bool Load();
    // The loader's account of why Load failed; empty after a success.
    QString Error();
    // The address of a function of the library, or nullptr when the library or the name is
    // missing.
    void* Symbol(const char* name);
    const char* Soname() const { return m_soname; }

private:
    const char* m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    QString m_error;
};
