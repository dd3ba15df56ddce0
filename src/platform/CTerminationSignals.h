#pragma once

#include <QObject>

#include <csignal>

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the thread that made it, so a session
// that ends (logout, shutdown, the terminal closed) closes the player the orderly way and its
// playlist and settings are saved. A second one ends the program at once, as it would without
// this, should the orderly way hang.
//
// One at a time: the handler reaches it through a file-local descriptor.
class CTerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    ~CTerminationSignals() override;

    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

signals:
    void requested(int signalNumber);

private:
    void OnReadable();

    // SIGTERM, SIGINT and SIGHUP, in that order.
    struct sigaction m_previous[3] = {};
    int m_readEnd = -1;
};
