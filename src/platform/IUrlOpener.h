#pragma once

class QUrl;

// Opens a web address in the user's browser; the About box's links go through this so tests
// can see what would have been opened.
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // The result is not reported: an address that cannot be opened simply has no effect.
    virtual void OpenUrl(const QUrl& url) = 0;
};
