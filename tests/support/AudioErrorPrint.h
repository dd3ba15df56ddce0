#pragma once

#include "audio/CAudioError.h"

#include <QMetaEnum>

#include <ostream>

// Lets gtest show a CAudioError (a failed EXPECT_EQ, or after << in an assertion) as its
// cause, path and detail.
inline std::ostream& operator<<(std::ostream& out, const CAudioError& error)
{
    const char* cause =
        QMetaEnum::fromType<CAudioError::Cause>().valueToKey(static_cast<int>(error.cause));
    return out << (cause ? cause : "?") << " \"" << error.path.toStdString() << "\" ("
               << error.detail.toStdString() << ")";
}
