#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

// Collects what the sonvira.files category writes while it lives, from the thread that logs on
// it (the owner thread). The category is switched on with QLoggingCategory::setFilterRules;
// the rules are reset at the end.
class FilesLogCapture
{
public:
    FilesLogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&Handle);
    }
    ~FilesLogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList Lines() { return s_lines; }

private:
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (context.category != nullptr && QByteArray(context.category) == "sonvira.files")
            s_lines.append(text);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
