#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/forms/BaseDialog.h"

#include <QtGlobal>

class QLabel;
class QPlainTextEdit;

// Facts about the active document: name and folder with the file type's icon, size and
// size on disk, creation (where the file system keeps it), modification and access
// times in local time, and the counts the caller took from the editor.
class TInformationDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TInformationDialog(QWidget* AOwner = nullptr);

    // AFilename: the full file name, or the caption of a never-saved document (no
    // folder: nothing is looked up on disk). Restores the cursor before showing.
    static void ClassShowModal(
        QWidget* AOwner, const QString& AFilename, int ALineCount, int AWordCount, int ACharacterCount, int ALength);
    void Fill(const QString& AFilename, int ALineCount, int AWordCount, int ACharacterCount, int ALength);

    // "12.33 Kilobyte (12636 Bytes)": cut, not rounded, to two decimals.
    static QString SizeText(quint64 ASize);
    // The space the file takes on its file system: its allocated blocks; the size
    // rounded up to whole blocks where the file system reports none.
    static quint64 SizeOnDisk(const QString& AFilename, quint64 ASize);
    static QString TimeText(const QDateTime& ATime); // long date ", " long time, local

    QLabel* Value(const char* AName) const; // a value label by object name
    QString FilenameText() const;
    QString LocationText() const;

private:
    QPlainTextEdit* FMemoFilename;
    QPlainTextEdit* FMemoLocation;
    QLabel* FImage;
};
