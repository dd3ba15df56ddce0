#include "lyrics/CDesktopLyricsWindow.h"

#include "platform/CCompositorWatch.h"
#include "platform/FontFamilies.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace
{
// Lower limit for the shrinking in RowFont, however long the line is.
constexpr int kSmallestRowPixels = 10;

QFont LyricsFont(int pixelSize)
{
    QFont font;
    font.setFamilies(FontFamilies::YaHei());
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Light words get a dark rim and dark words a light one, so they read over any desktop.
QColor RimOf(const QColor& colour)
{
    return colour.lightnessF() > 0.55 ? QColor(0, 0, 0, 190) : QColor(255, 255, 255, 220);
}

qreal NaturalWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}
} // namespace

CDesktopLyricsWindow::CDesktopLyricsWindow(QWidget* parent)
    : QWidget(parent), m_crText(QColor(0x12, 0x3c, 0x3a)), m_crFill(QColor(0xe8, 0x60, 0x1c))
{
    setObjectName(QStringLiteral("desktopLyrics"));
    setWindowTitle(QStringLiteral("桌面歌词"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    ApplyFlags();
    auto* watch = new CCompositorWatch(this);
    m_bCompositing = watch->IsCompositing();
    connect(watch, &CCompositorWatch::CompositingChanged, this,
            &CDesktopLyricsWindow::SetCompositing);
    Relayout();
}

// Grows with the letters: 7 at 30 pixels, and never below 4.
int CDesktopLyricsWindow::Margin() const
{
    return std::max(4, m_nPixelSize / 4);
}

// Measured from the full-size font, not from RowFont, so a row whose text was shrunk keeps its
// height and the other row stays in place.
int CDesktopLyricsWindow::LineHeight() const
{
    // Room above and below the letters for their rim.
    return static_cast<int>(std::ceil(QFontMetricsF(LyricsFont(m_nPixelSize)).height())) +
           Margin() / 2;
}

QFont CDesktopLyricsWindow::RowFont(const QString& text) const
{
    QFont font = LyricsFont(m_nPixelSize);
    const qreal room = width() - 2 * Margin();
    const qreal natural = NaturalWidth(text, font);
    // A line too long for the window is drawn smaller rather than cut.
    if (natural > room && natural > 0) {
        const int pixels = std::max(kSmallestRowPixels,
                                    static_cast<int>(std::floor(m_nPixelSize * room / natural)));
        font.setPixelSize(pixels);
    }
    return font;
}

void CDesktopLyricsWindow::Render(int index)
{
    Row& row = m_rows[index];
    row.plain = QPixmap();
    row.sung = QPixmap();
    row.edges.clear();
    row.outline.reset();
    row.stale = false;
    if (row.text.isEmpty())
        return;
    // Hidden (as it is from start-up until the user asks for it), nothing needs the images yet.
    if (!isVisible()) {
        row.stale = true;
        return;
    }
    Draw(row);
}

void CDesktopLyricsWindow::Draw(Row& row)
{
    row.stale = false;
    row.outline.reset();

    const QFont font = RowFont(row.text);
    const QFontMetricsF metrics(font);
    const qreal rim = std::max(1.5, font.pixelSize() / 14.0);
    const int height = LineHeight();
    const qreal baseline = (height - metrics.height()) / 2 + metrics.ascent();

    QTextLayout layout(row.text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    row.edges.reserve(row.text.size() + 1);
    for (qsizetype i = 0; i <= row.text.size(); ++i)
        row.edges.append(static_cast<int>(std::lround(rim + line.cursorToX(static_cast<int>(i)))));

    QPainterPath path;
    path.addText(QPointF(rim, baseline), font, row.text);
    const qreal ratio = devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(line.naturalTextWidth() + 2 * rim + 1)), height);
    auto draw = [&](const QColor& colour) {
        QPixmap image(size * ratio);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(
            path, QPen(RimOf(colour), 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, colour);
        return image;
    };
    row.plain = draw(m_crText);
    row.sung = draw(m_crFill);
}

void CDesktopLyricsWindow::RenderAll()
{
    for (int i = 0; i < kRows; ++i)
        Render(i);
    if (m_nFillRow >= 0)
        m_nFillX =
            std::min(m_nFillX, m_rows[m_nFillRow].edges.value(m_rows[m_nFillRow].edges.size() - 1));
    Reshape();
    update();
}

QSize CDesktopLyricsWindow::LaidOutSize() const
{
    const QScreen* where = screen();
    const int screenWidth = where != nullptr ? where->availableGeometry().width() : 1024;
    // 1920 pixels of screen give 1152; 2560 would give 1536 and is held to 1400.
    const int width = std::clamp(screenWidth * 3 / 5, 360, 1400);
    return QSize(width, kRows * LineHeight() + 2 * Margin());
}

// Works once after each Relayout, so hiding and showing again does not measure the font anew.
void CDesktopLyricsWindow::FitSize()
{
    if (m_bSized)
        return;
    setFixedSize(LaidOutSize());
    m_bSized = true;
}

// The size comes before the images: RowFont shrinks to the window's width.
void CDesktopLyricsWindow::Relayout()
{
    // Hidden (most users never show it), the size waits until it is shown: measuring the large
    // lyrics font costs start-up more than the rest of this window.
    m_bSized = false;
    if (isVisible())
        FitSize();
    RenderAll();
}

QRect CDesktopLyricsWindow::RowRect(int index) const
{
    const Row& row = m_rows[index];
    const QSize size =
        row.plain.isNull() ? QSize(0, LineHeight()) : row.plain.deviceIndependentSize().toSize();
    const int top = Margin() + index * LineHeight();
    // The bottom row hangs from the right edge, so its left side moves with the width of its
    // image.
    const int left = index == 0 ? Margin() : width() - Margin() - size.width();
    return QRect(QPoint(left, top), size);
}

void CDesktopLyricsWindow::SetRows(const QString& top, const QString& bottom)
{
    const QString texts[kRows] = {top, bottom};
    bool changed = false;
    for (int i = 0; i < kRows; ++i) {
        if (m_rows[i].text == texts[i])
            continue;
        // The old row's place and the new one's both need painting, once it is shown.
        const bool shown = isVisible();
        const QRect before = shown ? RowRect(i) : QRect();
        m_rows[i].text = texts[i];
        changed = true;
        Render(i);
        if (m_nFillRow == i)
            m_nFillX = 0;
        if (shown)
            update(before.united(RowRect(i)));
    }
    if (changed)
        Reshape();
}

QString CDesktopLyricsWindow::RowText(int row) const
{
    return row >= 0 && row < kRows ? m_rows[row].text : QString();
}

// With edges 2, 32, 62, 92, the range [1, 3) at 0.5 runs from 32 to 92 and gives 62. Positions and
// fractions out of range are clamped, not rejected.
int CDesktopLyricsWindow::FillXOf(int index, qsizetype from, qsizetype to, double fraction) const
{
    const QList<int>& edges = m_rows[index].edges;
    if (edges.isEmpty())
        return 0;
    const qsizetype last = edges.size() - 1;
    const int a = edges.at(std::clamp<qsizetype>(from, 0, last));
    const int b = edges.at(std::clamp<qsizetype>(to, 0, last));
    const int x = a + static_cast<int>(std::lround((b - a) * std::clamp(fraction, 0.0, 1.0)));
    // Everything before the first character's edge is rim: nothing to fill there yet.
    return x <= edges.first() ? 0 : x;
}

void CDesktopLyricsWindow::SetFill(int row, qsizetype from, qsizetype to, double fraction)
{
    if (row < 0 || row >= kRows) {
        // Only a fill that is on screen needs wiping.
        if (m_nFillRow >= 0 && m_nFillX > 0 && isVisible())
            update(RowRect(m_nFillRow));
        m_nFillRow = -1;
        m_nFillX = 0;
        return;
    }
    const int x = FillXOf(row, from, to, fraction);
    // Hidden, there is nothing to repaint: showing paints it all.
    if (isVisible())
        RepaintFill(row, x);
    // Stored after RepaintFill, which compares the new position with these old values.
    m_nFillRow = row;
    m_nFillX = x;
}

void CDesktopLyricsWindow::RepaintFill(int row, int x)
{
    // When the fill changes rows, the old row loses its colour and the new one may gain some, so
    // both are repainted whole.
    if (row != m_nFillRow) {
        if (m_nFillRow >= 0)
            update(RowRect(m_nFillRow));
        update(RowRect(row));
    } else if (x != m_nFillX) {
        // Only the strip between the old and the new edge changes; the rim reaches a little
        // past each edge.
        const QRect rect = RowRect(row);
        const int left = std::min(x, m_nFillX);
        const int right = std::max(x, m_nFillX);
        // Moving from 40 to 43 repaints 5 columns, starting at 39.
        update(QRect(rect.left() + left - 1, rect.top(), right - left + 2, rect.height()));
    }
}

void CDesktopLyricsWindow::SetColours(const QColor& text, const QColor& fill)
{
    if (text == m_crText && fill == m_crFill)
        return;
    m_crText = text;
    m_crFill = fill;
    // The colours are baked into the images, so a repaint alone would still show the old ones.
    RenderAll();
}

void CDesktopLyricsWindow::SetPixelSize(int pixels)
{
    if (pixels == m_nPixelSize)
        return;
    m_nPixelSize = pixels;
    Relayout();
}

void CDesktopLyricsWindow::SetLocked(bool locked)
{
    if (locked == m_bLocked)
        return;
    m_bLocked = locked;
    // Once input passes through the window, the release that would end the drag may not arrive.
    m_bDragging = false;
    ApplyFlags();
    update();
}

void CDesktopLyricsWindow::ApplyFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus;
    if (m_bLocked)
        flags |= Qt::WindowTransparentForInput;
    // Setting equal flags again would hide and re-create the window for nothing.
    if (windowFlags() == flags)
        return;
    // New flags re-create the native window hidden; it comes back where it was.
    const bool wasVisible = isVisible();
    // Read before setWindowFlags, which may lose the position.
    const QPoint place = pos();
    setWindowFlags(flags);
    move(place);
    if (wasVisible)
        show();
}

void CDesktopLyricsWindow::SetCompositing(bool compositing)
{
    if (compositing == m_bCompositing)
        return;
    m_bCompositing = compositing;
    Reshape();
    update();
}

void CDesktopLyricsWindow::Reshape()
{
    if (m_bCompositing) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    // Hidden, the rows are not drawn yet; showing shapes the window.
    if (!isVisible())
        return;
    QRegion shape;
    for (int i = 0; i < kRows; ++i) {
        Row& row = m_rows[i];
        if (row.plain.isNull())
            continue;
        if (!row.outline) {
            // The sung image has the same outline: the fill moving changes no shape. The pixels
            // at least half covered are kept; fainter ones would show as dark specks.
            QImage image = row.plain.toImage();
            if (row.plain.devicePixelRatio() != 1.0)
                image = image.scaled(row.plain.deviceIndependentSize().toSize(),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            row.outline = QRegion(QBitmap::fromImage(image.createAlphaMask()));
        }
        shape += row.outline->translated(RowRect(i).topLeft());
    }
    // An empty mask would lift the shape and show the whole box: one pixel stands for no words.
    if (shape.isEmpty())
        shape = QRegion(0, 0, 1, 1);
    if (shape != mask())
        setMask(shape);
}

QPoint CDesktopLyricsWindow::DefaultPlace() const
{
    const QScreen* where = screen();
    const QRect area = where != nullptr ? where->availableGeometry() : QRect(0, 0, 1024, 768);
    // Not size(), which is not yet fitted while the window has not been shown.
    const QSize size = LaidOutSize();
    return QPoint(area.left() + (area.width() - size.width()) / 2,
                  area.bottom() - size.height() - area.height() / 12);
}

void CDesktopLyricsWindow::showEvent(QShowEvent* event)
{
    // Sent before the window is mapped, so it comes up at its size.
    FitSize();
    for (Row& row : m_rows) {
        if (row.stale)
            Draw(row);
    }
    Reshape();
    QWidget::showEvent(event);
}

void CDesktopLyricsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Unlocked and under the pointer, a faint panel shows what can be dragged.
    if (m_bHover && !m_bLocked) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    for (int i = 0; i < kRows; ++i) {
        const Row& row = m_rows[i];
        if (row.plain.isNull())
            continue;
        const QRect place = RowRect(i);
        painter.drawPixmap(place.topLeft(), row.plain);
        if (i != m_nFillRow || m_nFillX <= 0)
            continue;
        // The target is in logical pixels but the source in the image's own: at ratio 2, a fill of
        // 50 copies 100 columns.
        const qreal ratio = row.sung.devicePixelRatio();
        const int x = std::min(m_nFillX, place.width());
        painter.drawPixmap(QRectF(place.left(), place.top(), x, place.height()), row.sung,
                           QRectF(0, 0, x * ratio, place.height() * ratio));
    }
}

void CDesktopLyricsWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_bLocked) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The window manager moves it where there is one; otherwise it follows the pointer.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove())
        return;
    m_bDragging = true;
    // The pointer's offset from the window's corner, in global coordinates because the window
    // itself moves under the pointer.
    m_ptGrab = event->globalPosition().toPoint() - pos();
}

void CDesktopLyricsWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Stays false during a system move, so the two ways of dragging never compete.
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_ptGrab);
    QWidget::mouseMoveEvent(event);
}

void CDesktopLyricsWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CDesktopLyricsWindow::enterEvent(QEnterEvent* event)
{
    m_bHover = true;
    // The hover panel covers the whole window, so all of it is repainted.
    update();
    QWidget::enterEvent(event);
}

void CDesktopLyricsWindow::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QWidget::leaveEvent(event);
}
