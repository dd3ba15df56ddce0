#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <optional>

// "桌面歌词": a frameless, translucent, always-on-top window of two rows of lyrics over the
// desktop. It only draws: what stands in the rows and how far the current one is sung is set
// from outside. Each row is drawn once into two images, one per colour, so that moving the fill
// repaints a thin strip from those images and lays out no text. Where no compositing manager
// runs, a translucent window would show as an opaque box: the window is then shaped to its
// words and their rim, an outline taken once per line from the images.
class CDesktopLyricsWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRows = 2;

    explicit CDesktopLyricsWindow(QWidget* parent = nullptr);

    // The top row is drawn from the left edge, the bottom one up to the right edge.
    void SetRows(const QString& top, const QString& bottom);
    QString RowText(int row) const;
    // Row `row` is sung up to character `from`, and `fraction` of the characters [from, to);
    // row -1 fills nothing.
    void SetFill(int row, qsizetype from, qsizetype to, double fraction);
    int FillRow() const { return m_nFillRow; }
    // The fill's edge in the row, in pixels from the row's start.
    int FillX() const { return m_nFillX; }

    // The colour of the words, and of the words already sung.
    void SetColours(const QColor& text, const QColor& fill);
    QColor TextColour() const { return m_crText; }
    QColor FillColour() const { return m_crFill; }
    void SetPixelSize(int pixels);
    int PixelSize() const { return m_nPixelSize; }
    // Locked, it cannot be dragged and clicks go through it to what lies beneath.
    void SetLocked(bool locked);
    bool IsLocked() const { return m_bLocked; }
    // Centred near the bottom of the screen it is on.
    QPoint DefaultPlace() const;
    // Its size on the screen it is on, for the pixel size set; hidden, it takes it on showing.
    QSize LaidOutSize() const;

    // Where a row's image is drawn, in the window.
    QRect RowRect(int row) const;

    // Composited, the window is translucent; otherwise it is shaped to its words. It follows
    // the screen's compositing manager from the start.
    void SetCompositing(bool compositing);
    bool IsCompositing() const { return m_bCompositing; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Row
    {
        QString text;
        QPixmap plain;
        QPixmap sung;
        // Edge of each character from the image's left edge, one more than there are characters.
        QList<int> edges;
        // The pixels of the image the window keeps without a compositor; taken when first needed.
        std::optional<QRegion> outline;
        // The text changed while the window was hidden: drawn when it is shown.
        bool stale = false;
    };

    void Render(int row);
    void Draw(Row& row);
    void RenderAll();
    void Relayout();
    void FitSize();
    QFont RowFont(const QString& text) const;
    int FillXOf(int row, qsizetype from, qsizetype to, double fraction) const;
    // Repaints what moving the fill from where it is to x in row changes.
    void RepaintFill(int row, int x);
    int Margin() const;
    int LineHeight() const;
    void ApplyFlags();
    // Shapes the window to the rows' outlines, or lifts the shape, as compositing asks.
    void Reshape();

    Row m_rows[kRows];
    QColor m_crText;
    QColor m_crFill;
    int m_nPixelSize = 30;
    bool m_bLocked = false;
    // The fixed size matches the pixel size and the screen.
    bool m_bSized = false;
    bool m_bHover = false;
    int m_nFillRow = -1;
    int m_nFillX = 0;
    // Set while the window is dragged by hand (no window manager to move it).
    bool m_bDragging = false;
    QPoint m_ptGrab;
    bool m_bCompositing = true;
};
