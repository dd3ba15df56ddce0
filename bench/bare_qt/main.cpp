// The floor for start-up time and memory: the least a Qt Widgets player window could be,
// a dialog with one label and an empty table view, shown at once.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare Qt"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("单击此处打开文件..."), &dialog));
    auto* view = new QTableView(&dialog);
    view->setModel(new QStandardItemModel(0, 3, view));
    layout->addWidget(view);
    dialog.resize(390, 356);
    dialog.show();
    return QApplication::exec();
}
