/*
 * Reads a skin file, checks it and sets it as the application's style sheet. Load passes the text
 * through three stages: the bytes must be UTF-8 without NUL, the structure must balance, and then
 * SafeUrls rewrites certain url() arguments. Apply touches the application only once Load has
 * given a text. The scanners step over comments and quoted strings, so braces and url( inside them
 * do not count.
 */
#include "shell/CSkinSheet.h"

#include "base/RegularFile.h"

#include <QApplication>
#include <QStringDecoder>

namespace
{
// Skins are a few kilobytes; anything far larger is not one of ours.
constexpr qint64 kMaxSkinBytes = 1024 * 1024;

// The end of the comment or string that starts at i, or -1 when none starts there; -2 when it
// never ends.
qsizetype SkipCommentOrString(const QString& text, qsizetype i)
{
    // The result is the index just past the closing mark: for "a" in double quotes at 0 it is 3.
    const QChar c = text.at(i);
    if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
        const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
        return close < 0 ? -2 : close + 2;
    }
    if (c != u'"' && c != u'\'')
        return -1;
    for (qsizetype j = i + 1; j < text.size(); ++j) {
        // Steps over the escaped character, so an escaped quote does not end the string.
        if (text.at(j) == u'\\')
            ++j;
        else if (text.at(j) == c)
            return j + 1;
    }
    return -2;
}

// The file a url()'s argument names, as Qt reads it: quotes and surrounding blanks taken off.
QString UrlTarget(QStringView argument)
{
    QStringView name = argument.trimmed();
    // The size check keeps a lone quote from counting as both opening and closing mark.
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') &&
        name.back() == name.front())
        name = name.sliced(1, name.size() - 2);
    return name.toString();
}

bool IsResource(const QString& name)
{
    return name.startsWith(u':') || name.startsWith(QStringLiteral("qrc:"), Qt::CaseInsensitive);
}
} // namespace

std::optional<QString> CSkinSheet::Load(const QString& path)
{
    const RegularFile::Contents file = RegularFile::Read(path, kMaxSkinBytes);
    if (file.status != RegularFile::Status::Read)
        return std::nullopt;
    const QByteArray& bytes = file.bytes;
    // NUL is valid UTF-8, so the decoder would let it through.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !LooksLikeStyleSheet(text))
        return std::nullopt;
    return SafeUrls(text);
}

bool CSkinSheet::Apply(const QString& path)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Null without an application object, or when it is a QCoreApplication without widgets.
    if (app == nullptr)
        return false;
    const std::optional<QString> sheet = Load(path);
    if (!sheet)
        return false;
    app->setStyleSheet(*sheet);
    return true;
}

// Walks the text once with the brace depth and the open quote as its state. The depth may not drop
// below 0 on the way, so "}{" fails although its braces are equal in number.
bool CSkinSheet::LooksLikeStyleSheet(const QString& text)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // The character after a backslash is skipped unseen, be it a quote or a line break; a
            // bare line break inside quotes fails.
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
            // Stands on the comment's final slash; the loop's own step then leaves it.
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

QString CSkinSheet::SafeUrls(const QString& text)
{
    static const QString kUrl = QStringLiteral("url(");
    QString out;
    // Everything before this index is already in out or replaced there; the rest of text is still
    // to be copied.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype skipped = SkipCommentOrString(text, i);
        // An unclosed comment or string ends the search, and what follows is kept as it stands.
        if (skipped == -2)
            break;
        if (skipped >= 0) {
            i = skipped;
            continue;
        }
        // Only a whole word counts: in "my-url(" the hyphen before it rules the match out.
        const bool startsWord = i == 0 || !(text.at(i - 1).isLetterOrNumber() ||
                                            text.at(i - 1) == u'-' || text.at(i - 1) == u'_');
        if (!startsWord || !QStringView(text).sliced(i).startsWith(kUrl, Qt::CaseInsensitive)) {
            ++i;
            continue;
        }
        // The argument runs to the first ')' outside quotes.
        const qsizetype open = i + kUrl.size();
        qsizetype close = open;
        while (close < text.size() && text.at(close) != u')') {
            const qsizetype end = SkipCommentOrString(text, close);
            // Quoted strings are jumped whole, so a ')' in a quoted file name does not end the
            // argument. A slash is an ordinary character here, since paths are full of them, and
            // an unclosed quote is passed as one character.
            close = end >= 0 && text.at(close) != u'/' ? end : close + 1;
        }
        if (close >= text.size())
            break;
        const QString target = UrlTarget(QStringView(text).sliced(open, close - open));
        if (!target.isEmpty() && !IsResource(target) &&
            RegularFile::KindOf(target) == RegularFile::Kind::Other) {
            // In "a{b:url(/dev/zero)}" open is 8 and close 17: out gets the text up to and
            // including the parenthesis, then two quotes, and copying resumes at the ')'.
            out += QStringView(text).sliced(copied, open - copied);
            out += QStringLiteral("\"\"");
            copied = close;
        }
        i = close + 1;
    }
    // A replacement always sets copied above 0, so 0 means that nothing changed.
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}
