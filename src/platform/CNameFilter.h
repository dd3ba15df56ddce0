#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// One file type of a file chooser, "音乐文件(*.mp3 *.wav)": its text as shown and its patterns,
// matched against a name in either letter case (a song from Windows is often "SONG.MP3").
// Widget-free.
class CNameFilter
{
public:
    // The types of a Qt-style filter list, "A (*.a *.b);;B (*)"; every file for an empty one.
    static QList<CNameFilter> ParseList(const QString& filters);
    // Patterns typed by the user, "*.mp3 *.wav", as a type of their own.
    static CNameFilter FromPatterns(const QString& patterns);

    const QString& Text() const { return m_text; }
    const QStringList& Patterns() const { return m_patterns; }
    bool Matches(const QString& name) const;

private:
    CNameFilter(QString text, QStringList patterns);

    QString m_text;
    QStringList m_patterns;
    QList<QRegularExpression> m_expressions;
};
