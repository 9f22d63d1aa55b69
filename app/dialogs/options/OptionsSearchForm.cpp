/*
 * Turns the texts of the option pages into a flat list, filters it by the search box and shows the
 * matches in a table above the box. GetData fills FSearchList, FEntries and FPages, which refer to
 * each other by position and must be rebuilt together. Execute then runs Filter, CreateItems and
 * SetPosition in that order, each using what the one before left. The model reads FFilterList
 * through a pointer, so it is detached before that list changes.
 */
#include "app/dialogs/options/OptionsSearchForm.h"

#include "app/dialogs/options/OptionsSearchDelegate.h"
#include "app/dialogs/options/OptionsSearchModel.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/images/ImageList.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Only the letters A to Z are lowered: the search text is compared with the texts
// lowered by the full rules.
QString SearchText(const QString& AText)
{
    // A text of blanks only becomes empty, which Filter answers with no results. Adding 32 turns
    // 'A' (65) into 'a' (97).
    QString text = AText.trimmed();
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

} // namespace

TOptionsSearchForm::TOptionsSearchForm(QWidget* AOwner, QLineEdit* AEdit)
    : QFrame(AOwner)
    , FEdit(AEdit)
    , FView(new QTableView(this))
    , FModel(new TOptionsSearchModel(this))
{
    setObjectName(QStringLiteral("OptionsSearchForm"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    FView->setObjectName(QStringLiteral("ScrollBox"));
    FView->setModel(FModel);
    // The view does not take ownership of a delegate; the parent given here deletes it.
    FView->setItemDelegate(new TOptionsSearchDelegate(FView));
    FView->setFocusPolicy(Qt::NoFocus);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This stops selection by mouse only; MoveHighlight still works through the selection model.
    FView->setSelectionMode(QAbstractItemView::NoSelection);
    FView->setShowGrid(false);
    FView->setMouseTracking(true);
    FView->horizontalHeader()->hide();
    FView->verticalHeader()->hide();
    // Rows of one height: a new result list needs no measuring of rows.
    FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FView->setWordWrap(false);
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    // SetPosition counts these 2 pixels in its frame sum; change both together.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FView);
    connect(FView, &QTableView::clicked, this, [this](const QModelIndex& AIndex) { ClickRow(AIndex.row()); });
    hide();
}

void TOptionsSearchForm::ClickRow(int ARow)
{
    if (ARow < 0 || ARow >= FFilterList.size())
        return;
    // A copy, because the callback may start a new search that empties FFilterList. The panel is
    // already hidden when the callback runs.
    const TSearchItem item = FFilterList[ARow];
    hide();
    if (OnClickResult)
        OnClickResult(item);
}

// Resetting the model clears the selection, so a new search starts at -1, with nothing
// highlighted.
int TOptionsSearchForm::HighlightedRow() const
{
    const QModelIndexList rows = FView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// With no highlight yet, either direction selects row 0. At the ends the row stays put, as 4 + 1
// does with five results, and the answer is still true.
bool TOptionsSearchForm::MoveHighlight(int ADelta)
{
    if (!isVisible() || FFilterList.isEmpty())
        return false;
    const int current = HighlightedRow();
    const int row = current < 0 ? 0 : std::clamp(current + ADelta, 0, int(FFilterList.size()) - 1);
    // The view takes no selection from the mouse; the keys set it here.
    const QModelIndex index = FModel->index(row, 0);
    // The Rows flag selects both columns; selectedRows in HighlightedRow reports only rows
    // selected in full.
    FView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FView->scrollTo(index);
    return true;
}

// A panel hidden by a click keeps its selection, so visibility has to be tested as well as the
// row.
bool TOptionsSearchForm::ClickHighlighted()
{
    const int row = HighlightedRow();
    if (!isVisible() || row < 0)
        return false;
    ClickRow(row);
    return true;
}

void TOptionsSearchForm::SetImages(const TImageList* AImages)
{
    FImages = AImages;
    FModel->SetImages(AImages);
}

void TOptionsSearchForm::GetData(const TSearchSource& ASource)
{
    FModel->SetResults(nullptr);
    FFilterList.clear();
    FSearchList.clear();
    FEntries.clear();
    FPages.clear();
    // Widths are kept by position in the lists just emptied.
    FTextWidths = TWidestText();
    FCaptionWidths = TWidestText();
    // Stays null when the language name fails the check or no file is found; the pages' built-in
    // texts are used then.
    std::shared_ptr<TIniFile> file;
    const QString language = OptionsContainer()->Language();
    if (IsPlainDataName(language))
        file = ParsedLanguageFile(language, QStringLiteral(".lng"));
    for (int page : ASource.Pages) {
        const QString caption = ASource.PagePath(page);
        // PageImage may be empty, and calling an empty std::function throws; -1 stands for no
        // image.
        const int image = ASource.PageImage ? ASource.PageImage(page) : -1;
        const qsizetype first = FSearchList.size();
        if (file) {
            QStringList lines;
            file->ReadSectionValues(ASource.PageSection(page), lines);
            for (const QString& line : std::as_const(lines)) {
                // Not yet translated texts and hints are no captions.
                if (line.contains(QLatin1String(":t=")) || line.contains(QLatin1String(":h=")))
                    continue;
                // Only the first '=' separates key and text, so "Name=a=b" gives the text "a=b".
                const qsizetype equals = line.indexOf(u'=');
                if (equals < 0)
                    continue;
                FSearchList.append({ caption, line.left(equals), page, line.mid(equals + 1), image });
            }
        } else {
            for (const auto& [name, text] : ASource.BuiltinTexts(page))
                FSearchList.append({ caption, name, page, text, image });
        }
        // Pages without texts are left out, so an entry in FPages has at least one item and Filter
        // may read the one at First.
        if (FSearchList.size() > first)
            FPages.append({ first, FSearchList.size() - first, caption.toLower() });
    }
    // Same order and length as FSearchList: Filter uses one index for both.
    FEntries.reserve(FSearchList.size());
    for (const TSearchItem& item : std::as_const(FSearchList))
        FEntries.append({ item.Text.toLower(), item.Text.startsWith(u'<') });
}

// Results keep the page order of FSearchList, so those of a page stay together, which the model
// needs to show a path once. False means nothing to show, for an empty search text too.
bool TOptionsSearchForm::Filter()
{
    // The view reads the result list straight: it must not see the list change under it.
    FModel->SetResults(nullptr);
    FFilterList.clear();
    FTextWidth = 0;
    FCaptionWidth = 0;
    const QString search = SearchText(FEdit->text());
    if (search.isEmpty())
        return false;
    // Measuring every result exactly on each keystroke cost more than the rest of the
    // search; the widths are found with few texts shaped, and kept.
    FTextWidths.Prepare(FSearchList.size(), FView->font());
    FCaptionWidths.Prepare(FPages.size(), FView->font());
    FTextWidths.Begin();
    FCaptionWidths.Begin();
    for (qsizetype p = 0; p < FPages.size(); ++p) {
        const TSearchPage& page = FPages[p];
        // A page whose path holds the text lists all its texts.
        const bool pathMatches = page.LowerCaption.contains(search);
        const qsizetype resultsBefore = FFilterList.size();
        for (qsizetype i = page.First; i < page.First + page.Count; ++i) {
            const TSearchEntry& entry = FEntries[i];
            // Searching "indent" on the page "SQL Formatter > Indentation" matches the path, so
            // "Use tab" is listed too. Markup is left out even then.
            if (entry.Markup || (!pathMatches && !entry.LowerText.contains(search)))
                continue;
            FFilterList.append(FSearchList[i]);
            // The blank is the one the model puts before the text; the width must be that of what
            // is drawn.
            FTextWidths.Add(i, u' ' + FSearchList[i].Text);
        }
        if (FFilterList.size() > resultsBefore)
            FCaptionWidths.Add(p, FSearchList[page.First].Caption);
    }
    FTextWidth = FTextWidths.Widest();
    FCaptionWidth = FCaptionWidths.Widest();
    return !FFilterList.isEmpty();
}

void TOptionsSearchForm::Execute()
{
    if (!Filter()) {
        hide();
        return;
    }
    // Column widths come first, as SetPosition adds them up for the panel's width.
    CreateItems();
    SetPosition();
    if (!isVisible())
        show();
    raise();
}

void TOptionsSearchForm::CreateItems()
{
    // Holds back painting until the new rows and column widths are both in place.
    FView->setUpdatesEnabled(false);
    FModel->SetCaptionColor(palette().color(QPalette::Disabled, QPalette::Text));
    FModel->SetResults(&FFilterList);
    const int margin = 2 * FView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FView) + 8;
    // The path column holds the page's image before the path.
    const int image = FImages ? 2 * FImages->Width() : 0;
    FView->setColumnWidth(0, image + FCaptionWidth + margin);
    FView->setColumnWidth(1, FTextWidth + margin);
    FView->scrollToTop();
    FView->setUpdatesEnabled(true);
}

// The panel is as high as its rows need, up to half the owner. With 20-pixel rows, a frame of 8
// and an owner 600 high, 5 results give 100 + 8 + 4 = 112 and no scroll bar; 20 results need 412,
// so the height is 300 and the scroll bar's width is added.
void TOptionsSearchForm::SetPosition()
{
    QWidget* owner = parentWidget();
    const int rowHeight = FView->verticalHeader()->defaultSectionSize();
    const int rowsHeight = rowHeight * int(FFilterList.size());
    const int half = owner->height() / 2;
    const int frame = 2 * (frameWidth() + 2) + 2 * FView->frameWidth();
    const int height = rowsHeight + 8 < half ? rowsHeight + frame + 4 : half;
    const int scrollBar = rowsHeight + frame + 4 > height ? FView->verticalScrollBar()->sizeHint().width() : 0;
    const int width = std::min(FView->columnWidth(0) + FView->columnWidth(1) + frame + scrollBar, owner->width() - 8);
    const QPoint boxTop = FEdit->mapTo(owner, QPoint(0, 0));
    // Coordinates are the owner's; the panel's bottom ends 3 pixels above the box, so it grows
    // upwards.
    setGeometry(boxTop.x(), boxTop.y() - 3 - height, width, height);
}
