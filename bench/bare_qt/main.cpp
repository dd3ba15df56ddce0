// The floor for start-up time and memory: the least a Qt Widgets player window could be,
// a dialog with one label and an empty table view, shown at once.
//
// With --tick it is the floor for a shown window while a song plays: every 100 ms a title
// above the label moves its text 2 pixels, the least a window with a scrolling title repaints.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// An opaque strip with a line of text, moved left by Step(): each step repaints it alone.
class Title : public QWidget
{
public:
    explicit Title(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedHeight(fontMetrics().height() + 4);
    }

    void Step()
    {
        m_x = m_x < -width() ? width() : m_x - 2;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawText(m_x, 2 + fontMetrics().ascent(), QStringLiteral("一首歌的名字 Song.mp3"));
    }

private:
    int m_x = 0;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare Qt"));
    auto* layout = new QVBoxLayout(&dialog);
    QTimer tick;
    if (QCoreApplication::arguments().contains(QStringLiteral("--tick"))) {
        auto* title = new Title(&dialog);
        layout->addWidget(title);
        QObject::connect(&tick, &QTimer::timeout, title, &Title::Step);
        tick.start(100);
    }
    layout->addWidget(new QLabel(QStringLiteral("单击此处打开文件..."), &dialog));
    auto* view = new QTableView(&dialog);
    view->setModel(new QStandardItemModel(0, 3, view));
    layout->addWidget(view);
    dialog.resize(390, 356);
    dialog.show();
    return QApplication::exec();
}
