#pragma once

#include "app/dialogs/options/WidestText.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QTableView;
class TImageList;
class TOptionsSearchModel;

// One searchable text of an option page.
struct TSearchItem {
    QString Caption; // the page's path in the tree, " > " between levels
    QString ControlName; // the key in the language file, normally a control's name
    int Index = 0; // page index
    QString Text;
    int ImageIndex = -1; // the page's image in the 16-pixel image list
};

// Where the texts of a page come from.
struct TSearchSource {
    QList<int> Pages; // page indexes in tree order
    std::function<QString(int)> PagePath; // tree path
    std::function<QString(int)> PageSection; // section in the language file
    std::function<QList<QPair<QString, QString>>(int)> BuiltinTexts; // control name, text
    std::function<int(int)> PageImage; // image index; may be empty
};

// The results of the options window's search box: a frameless panel inside the window,
// just above the box, listing the matching texts grouped by page. It never takes the
// focus from the box. Texts come from the language file's page sections when the
// language has a file, else from the pages' own (English) texts under the same keys.
class TOptionsSearchForm : public QFrame {
public:
    TOptionsSearchForm(QWidget* AOwner, QLineEdit* AEdit);

    // Builds the list of searchable texts once.
    void GetData(const TSearchSource& ASource);
    // Filters by the box's text, then shows the results or hides the panel.
    void Execute();
    bool Filter();

    // The images of the pages' rows (the options window's 16-pixel list). Not owned.
    void SetImages(const TImageList* AImages);

    const QList<TSearchItem>& SearchList() const { return FSearchList; }
    const QList<TSearchItem>& FilterList() const { return FFilterList; }
    QTableView* View() const { return FView; }
    // A click on a result: called with it, then the panel hides.
    std::function<void(const TSearchItem&)> OnClickResult;

    // The keys of the search box work on the results while the box keeps the focus:
    // Up and Down move the highlight, Return clicks the highlighted result. Each answers
    // whether it did anything.
    bool MoveHighlight(int ADelta);
    bool ClickHighlighted();
    int HighlightedRow() const;

private:
    // What every search would otherwise work out again for each text.
    struct TSearchEntry {
        QString LowerText;
        bool Markup = false; // a link written as markup: never a result
    };
    // One page's run of FSearchList; its texts share the path.
    struct TSearchPage {
        qsizetype First = 0;
        qsizetype Count = 0;
        QString LowerCaption;
    };

    void ClickRow(int ARow);
    void CreateItems();
    void SetPosition();

    QLineEdit* FEdit; // not owned: the options window's search box
    QTableView* FView;
    TOptionsSearchModel* FModel;
    const TImageList* FImages = nullptr; // not owned
    QList<TSearchItem> FSearchList;
    QList<TSearchEntry> FEntries; // one per FSearchList item
    QList<TSearchPage> FPages;
    TWidestText FTextWidths; // by FSearchList index
    TWidestText FCaptionWidths; // by FPages index
    QList<TSearchItem> FFilterList;
    int FTextWidth = 0;
    int FCaptionWidth = 0;
};
