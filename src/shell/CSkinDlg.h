#pragma once

#include <QDialog>

class CSkinList;

// The skin chooser: eight skins, each tried at once by its button; the dialog stays open.
class CSkinDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CSkinDlg(QWidget* parent = nullptr);

    CSkinList* SkinList() const { return m_skinList; }

signals:
    // The index of the skin whose button was pressed (0..7, in the list's order).
    void skinChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();

    CSkinList* m_skinList = nullptr; // 1015
};
