#pragma once

// Debian's libsimpleini is built with the ICU converter; the narrow class we use needs none.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "base/CSafeSave.h"

#include <QString>

// lanxiu.ini as a whole. Each section has its own reader and writer; every save starts from the
// file as it is, so what the others wrote survives.
class CIniFile
{
public:
    CIniFile() = delete;

    // A missing file reads as empty. False when the file exists but cannot be read or parsed,
    // or is no regular file of settings' size (a FIFO, a link to a device): it must then not
    // be replaced.
    static bool Read(const QString& filePath, CSimpleIniA& ini);
    // Replaces the file only once the new one is complete; the old file stays untouched when
    // the new one cannot be written.
    static CSafeSave::Result Write(const QString& filePath, CSimpleIniA& ini);
};
