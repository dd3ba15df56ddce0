#pragma once

#include <QString>

// Shows a file in the desktop's file browser, the file selected. Behind an interface so tests
// open nothing.
class IFileManager
{
public:
    virtual ~IFileManager() = default;

    // Does not wait for the browser and reports nothing when none can be reached.
    virtual void ShowItem(const QString& path) = 0;
};
