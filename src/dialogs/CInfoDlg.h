#pragma once

#include "tag/CTagFile.h"

#include <QDialog>

class IPrompts;
class QLabel;
class QLineEdit;

// Shows the ID3v1 tag of one audio file in five boxes and writes the edited texts back.
class CInfoDlg : public QDialog
{
    Q_OBJECT

public:
    // file: the song chosen last in the player window, possibly empty.
    CInfoDlg(const QString& file, IPrompts& prompts, QWidget* parent = nullptr);

    // Fills the five boxes from the file's tag; a file error is reported and leaves them as
    // they are.
    void ReadTag(const QString& path);
    void OnSave();
    void OnClose();

    const QString& File() const { return m_strFile; }

protected:
    // Enter in a box closes the dialog without saving, as the platform's default OK did.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog(const QString& file);
    void ReportFileError(CFileError::Cause cause, const QString& path);

    IPrompts& m_prompts;
    CTagFile m_tagFile;
    QString m_strFile;
    QLabel* m_pathLabel = nullptr;      // 1006
    QLineEdit* m_titleEdit = nullptr;   // 1018
    QLineEdit* m_artistEdit = nullptr;  // 1019
    QLineEdit* m_yearEdit = nullptr;    // 1020
    QLineEdit* m_albumEdit = nullptr;   // 1021
    QLineEdit* m_commentEdit = nullptr; // 1022
};
