#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/PopupListDialog.h"

class TEncoding;

// The encodings of the shared list, in its order, so that the index fired is the index
// of the list; the row of the document's encoding is selected.
class TPopupEncodingDialog : public TPopupListDialog {
    Q_OBJECT
public:
    explicit TPopupEncodingDialog(QWidget* AOwner = nullptr);

    std::function<void(TEncoding*& AEncoding)> OnGetSelectedEncoding;
    std::function<void(int AIndex)> OnSelectEncoding;

protected:
    void Fill() override;
    void Choose(QTreeWidgetItem* AItem) override;
};

// The open documents by file name (the folder in brackets after it, in a fainter colour),
// searchable by file name; fires the page index of the chosen one.
class TPopupFilesDialog : public TPopupListDialog {
    Q_OBJECT
public:
    explicit TPopupFilesDialog(QWidget* AOwner = nullptr);

    std::function<void(TListEntries& AFiles)> OnGetFiles; // full names, page index as object
    std::function<void(QString& ASelectedFile)> OnGetSelectedFile;
    std::function<void(int APageIndex)> OnSelectFile;

protected:
    void Fill() override;
    void Choose(QTreeWidgetItem* AItem) override;
};

// The highlighters of the options container, sorted and searchable.
class TPopupHighlighterDialog : public TPopupListDialog {
    Q_OBJECT
public:
    explicit TPopupHighlighterDialog(QWidget* AOwner = nullptr);

    std::function<void(QString& ASelectedHighlighter)> OnGetSelectedHighlighter;
    std::function<void(const QString& AHighlighterName)> OnSelectHighlighter;

protected:
    void Fill() override;
    void Choose(QTreeWidgetItem* AItem) override;
};

// The colour themes of the options container, in their order. It may grow to 2.7 times
// the popup parent's height, never past the screen's.
class TPopupHighlighterColorDialog : public TPopupListDialog {
    Q_OBJECT
public:
    explicit TPopupHighlighterColorDialog(QWidget* AOwner = nullptr);

    std::function<void(QString& ASelectedThemeColor)> OnGetSelectedThemeColor;
    std::function<void(const QString& AHighlighterColorName)> OnSelectHighlighterColor;

protected:
    void Fill() override;
    void Choose(QTreeWidgetItem* AItem) override;
};
