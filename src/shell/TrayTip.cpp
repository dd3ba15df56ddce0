/*
 * Walks the UTF-16 text one code point at a time, adding up UTF-8 widths until the next character
 * would pass the limit.
 */
#include "shell/TrayTip.h"

namespace TrayTip
{
QString Cut(const QString& text)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar ch = text.at(end);
        char32_t c = ch.unicode();
        qsizetype units = 1;
        if (ch.isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, text.at(end + 1));
            units = 2;
        } else if (ch.isSurrogate()) {
            c = QChar::ReplacementCharacter; // what UTF-8 writes for a lone half
        }
        const int width = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // With 126 bytes counted, a three-byte character would make 129, so the cut falls before
        // it.
        if (bytes + width > kMaxBytes)
            break;
        bytes += width;
        end += units;
    }
    return text.left(end);
}
} // namespace TrayTip
