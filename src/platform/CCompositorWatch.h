#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

// Whether a compositing manager runs on the X screen the application is on (one owns the
// selection _NET_WM_CM_S<screen>), kept up to date as one starts or stops: the X server tells
// through XFixes, so nothing is polled. Elsewhere (Wayland, offscreen) windows are always
// composited.
class CCompositorWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit CCompositorWatch(QObject* parent = nullptr);

    bool IsCompositing() const { return m_bCompositing; }

signals:
    void CompositingChanged(bool compositing);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Watch(xcb_connection_t* connection);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_nSelection = 0;
    // The XFixes SelectionNotify event's code on this connection.
    std::uint8_t m_nNotifyEvent = 0;
    bool m_bCompositing = true;
};
