/*
 * Reads a style sheet file, checks it in stages from cheap to costly, and hands the text to the
 * application. Apply goes through Load, which ends in LooksLikeStyleSheet, and the current look is
 * touched only after all of them have succeeded.
 */
#include "shell/CSkinSheet.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>

namespace
{
// Skins are a few kilobytes; anything far larger is not one of ours.
constexpr qint64 kMaxSkinBytes = 1024 * 1024;
} // namespace

std::optional<QString> CSkinSheet::Load(const QString& path)
{
    QFile file(path);
    // The size is tested before reading, so a huge file is not pulled into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSkinBytes)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() returns a lazy result; storing it in a QString runs the decoding, which has to
    // happen before hasError() is asked.
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !LooksLikeStyleSheet(text))
        return std::nullopt;
    return text;
}

bool CSkinSheet::Apply(const QString& path)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return false;
    const std::optional<QString> sheet = Load(path);
    if (!sheet)
        return false;
    app->setStyleSheet(*sheet);
    return true;
}

// One pass that counts braces outside quotes and comments: "a{b:'}'}" passes, "}{" fails at its
// first character. Empty text passes too. A null quote means "not inside quotes".
bool CSkinSheet::LooksLikeStyleSheet(const QString& text)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // Skips the escaped character, so \" does not end the string.
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            else if (c == u'\n')
                return false;
            continue;
        }
        if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
            const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0)
                return false;
            // Stops on the closing slash; the loop's own step moves past it.
            i = close + 1;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0 && quote.isNull();
}
