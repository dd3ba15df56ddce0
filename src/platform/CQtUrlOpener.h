#pragma once

#include "platform/IUrlOpener.h"

// The real opener: the desktop's default browser.
class CQtUrlOpener : public IUrlOpener
{
public:
    void OpenUrl(const QUrl& url) override;
};
