// The search bar of a text tab: its search box with the history, the find and toggle
// buttons, the match counter and the close button, and where the bar sits.

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/ComboAutoComplete.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// Hands the search box's keys and wheel to the manager before the box sees them.
class TSearchBoxFilter : public QObject {
public:
    // The filter is a child of the box it watches and dies with it. The manager is held by a plain
    // pointer and not owned.
    TSearchBoxFilter(TEditor* AEditor, QObject* AParent)
        : QObject(AParent)
        , FEditor(AEditor)
    {
    }

protected:
    // Returning true keeps the event from the box, returning false lets it through. For the keys
    // below the manager's answer decides, so an arrow or Enter it does not want still does its
    // normal work in the box. The same filter sits on the combo box and on its line edit, because
    // either of them can receive these events.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(AEvent);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
                return FEditor->SearchTextBeforeKeyDown(key->key());
            // Return and the keypad's Enter are different Qt keys; both reach the manager as
            // character 13, and Escape as 27.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return FEditor->SearchTextKeyPress(QChar(13));
            if (key->key() == Qt::Key_Escape)
                return FEditor->SearchTextKeyPress(QChar(27));
            break;
        }
        // Swallowed whatever the manager does with it: a combo box would otherwise step to another
        // history entry when the wheel turns over it.
        case QEvent::Wheel:
            FEditor->SearchTextMouseWheel();
            return true;
        default:
            break;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TEditor* FEditor;
};

int Scaled(int APixels)
{
    return SkinManager()->ScaleInt(APixels);
}

// The values come in the order of the section's keys, and a repeated one keeps its first place: a,
// b, a gives a, b. The comparison is exact, so "Foo" and "foo" both stay.
QStringList StoredSearchItems(const QString& APostFix)
{
    QStringList values;
    if (!AppParams.UseIni)
        return values;
    try {
        QString path;
        GetDataFilename(dfUniIni, QString(), path);
        TIniFile ini(path, TEncoding::Unicode());
        const QString section = QStringLiteral("SearchItems") + APostFix;
        QStringList keys;
        ini.ReadSection(section, keys);
        for (const QString& key : keys) {
            const QString value = ini.ReadString(section, key, QString());
            if (!values.contains(value))
                values.append(value);
        }
    } catch (const Exception&) {
        values.clear(); // no settings folder: no history
    }
    return values;
}

QToolButton* MakeButton(QWidget* AParent, const QString& ACaption, bool ACheckable)
{
    auto* button = new QToolButton(AParent);
    button->setAutoRaise(true);
    button->setText(ACaption);
    button->setCheckable(ACheckable);
    // A click on a button leaves the keyboard focus where it was, so typing can go on in the
    // search box or the text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Builds the bar and stores its controls in the tab; SearchBoxOf calls it the first time a tab
// needs its box. The bar is a child of the tab's content, so Qt deletes it along with the tab.
// FSignalContext is the receiver of each connection, which ends the connection when that object
// goes, although the buttons may still exist.
void TEditor::CreateSearchPanel(TsTabSheet* ATabSheet)
{
    const TOptionsContainer* o = OptionsContainer();
    auto* bar = new QWidget(ATabSheet->PanelContent());
    bar->setObjectName(QStringLiteral("PanelSearch"));
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(2);
    ATabSheet->FPanelSearch = bar;

    auto* box = new QComboBox(bar);
    box->setObjectName(QStringLiteral("ComboBoxSearchText"));
    box->setEditable(true);
    // Without this, Qt would add the typed text to the list itself on Enter, past the history the
    // manager keeps.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(Scaled(100));
    box->setFixedWidth(Scaled(200));
    box->addItems(SearchItems());
    // Filling an empty combo box makes its first entry current and shows it, so the text is
    // cleared to open the bar empty. Both steps come before editTextChanged is connected, so
    // neither of them starts a search.
    box->setEditText(QString());
    auto* filter = new TSearchBoxFilter(this, box);
    box->lineEdit()->installEventFilter(filter);
    box->installEventFilter(filter);
    SetComboAutoComplete(box, o->SearchAutoComplete(), int(o->SearchAutoCompleteDelayInterval()));
    QObject::connect(box, &QComboBox::editTextChanged, &FSignalContext, [this] { SearchTextChange(); });
    ATabSheet->FComboBoxSearchText = box;
    row->addWidget(box);

    auto* previous = MakeButton(bar, QString(), false);
    previous->setIcon(bar->style()->standardIcon(QStyle::SP_ArrowUp));
    QObject::connect(previous, &QToolButton::clicked, &FSignalContext, [this] { FindPrevious(); });
    auto* next = MakeButton(bar, QString(), false);
    next->setIcon(bar->style()->standardIcon(QStyle::SP_ArrowDown));
    QObject::connect(next, &QToolButton::clicked, &FSignalContext, [this] { FindNext(); });
    ATabSheet->FSpeedButtonFindAll = MakeButton(bar, QObject::tr("Find all"), false);
    QObject::connect(ATabSheet->FSpeedButtonFindAll, &QToolButton::clicked, &FSignalContext, [this] { FindAll(); });
    ATabSheet->FSpeedButtonMatchCase = MakeButton(bar, QObject::tr("Match case"), true);
    ATabSheet->FSpeedButtonWholeWords = MakeButton(bar, QObject::tr("Whole words"), true);
    ATabSheet->FSpeedButtonInSelection = MakeButton(bar, QObject::tr("In selection"), true);
    // The toggles change the tab's own search and search again.
    const auto toggle = [this, ATabSheet](QToolButton* AButton, const std::function<void(TInkory*, bool)>& ASet) {
        // The setter is captured by value: ASet refers to a temporary that is gone once this call
        // returns, long before the first click.
        QObject::connect(AButton, &QToolButton::toggled, &FSignalContext, [this, ATabSheet, ASet](bool AOn) {
            // The editor is looked up at the click, not when the bar is made, and belongs to this
            // bar's tab, whichever tab is active. The option is set first, then the unchanged text
            // is handed to the search again, and the counter is refreshed last.
            if (TInkory* editor = ATabSheet->FEditor) {
                ASet(editor, AOn);
                editor->Search()->SetSearchText(editor->Search()->SearchText());
                SetSearchMatchesFound();
            }
        });
    };
    // A bar made late shows the search the tab already has.
    if (const TInkory* editor = ATabSheet->FEditor) {
        const TInkorySearch* search = editor->Search();
        // setChecked emits toggled when the state changes. The toggles are connected only after
        // these three lines, so showing the present state neither sets an option nor searches
        // again.
        ATabSheet->FSpeedButtonMatchCase->setChecked(search->Options().Contains(soCaseSensitive));
        ATabSheet->FSpeedButtonWholeWords->setChecked(search->Options().Contains(soWholeWordsOnly));
        ATabSheet->FSpeedButtonInSelection->setChecked(search->InSelection()->Active());
    }
    toggle(ATabSheet->FSpeedButtonMatchCase,
        [](TInkory* AEditor, bool AOn) { AEditor->Search()->SetOption(soCaseSensitive, AOn); });
    toggle(ATabSheet->FSpeedButtonWholeWords,
        [](TInkory* AEditor, bool AOn) { AEditor->Search()->SetOption(soWholeWordsOnly, AOn); });
    toggle(ATabSheet->FSpeedButtonInSelection,
        [](TInkory* AEditor, bool AOn) { AEditor->Search()->InSelection()->SetActive(AOn); });
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(ATabSheet->FSpeedButtonFindAll);
    row->addSpacing(Scaled(10));
    row->addWidget(ATabSheet->FSpeedButtonMatchCase);
    row->addWidget(ATabSheet->FSpeedButtonWholeWords);
    row->addWidget(ATabSheet->FSpeedButtonInSelection);
    row->addStretch(1);
    SetButtonWidths({ ATabSheet->FSpeedButtonFindAll }, 60);
    SetButtonWidths(
        { ATabSheet->FSpeedButtonMatchCase, ATabSheet->FSpeedButtonWholeWords, ATabSheet->FSpeedButtonInSelection },
        80);

    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("LabelSearchResult"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(0, 0, Scaled(6), 0);
    ATabSheet->FLabelSearchResult = label;
    row->addWidget(label);
    auto* close = MakeButton(bar, QString(), false);
    close->setIcon(bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setFixedWidth(Scaled(20));
    QObject::connect(close, &QToolButton::clicked, &FSignalContext, [this] { SearchClose(); });
    row->addWidget(close);

    // Qt leaves a child added to a visible parent hidden until it is shown, so the wanted state is
    // applied explicitly.
    bar->setVisible(ATabSheet->FSearchPanelWanted);
    // Comes last because it needs the finished row for its margins; until then the bar has a
    // parent but no place in the content's layout.
    SetSearchBarLayout(bar, o->SearchBarAlign());
}

// Gives the tab's box and makes the bar on first use. Null without a tab or without a text editor,
// so callers must check the result.
QComboBox* TEditor::SearchBoxOf(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return nullptr;
    if (!ATabSheet->FPanelSearch)
        CreateSearchPanel(ATabSheet);
    return ATabSheet->FComboBoxSearchText;
}

// Unlike SearchBoxOf this never makes a bar: a tab that has none yet answers with an empty text.
QString TEditor::SearchBoxText(const TsTabSheet* ATabSheet)
{
    return ATabSheet && ATabSheet->FComboBoxSearchText ? ATabSheet->FComboBoxSearchText->currentText() : QString();
}

// The settings are read once, on the first call. A failed or empty read counts as read too and is
// not tried again. The result refers to the manager's own list, not to a copy.
const QStringList& TEditor::SearchItems()
{
    if (!FSearchItemsRead) {
        FSearchItems = StoredSearchItems(INIPostFix);
        FSearchItemsRead = true;
    }
    return FSearchItems;
}

// Serves a new bar as well as one whose alignment or options changed.
void TEditor::SetSearchBarLayout(QWidget* APanel, int AAlign)
{
    if (!APanel)
        return;
    const TOptionsContainer* o = OptionsContainer();
    auto* row = qobject_cast<QBoxLayout*>(APanel->layout());
    const bool highlight = o->HighlightActiveTabFiles();
    const int margin = o->EditorMargin();
    // The gap goes on the side that faces the text, above a bottom bar and below a top one, and is
    // at least 2 scaled pixels even when the editor margin is 0.
    const int gap = qMax(margin, Scaled(2));
    if (row) {
        if (highlight)
            row->setContentsMargins(4, 4, 4, 4);
        else if (AAlign == 0)
            row->setContentsMargins(margin, gap, margin, margin);
        else
            row->setContentsMargins(margin, margin, margin, gap);
    }
    // Uses the margins set just above, so the order matters. Unscaled, a margin of 0 gives 21 + 2
    // + 0 = 23 pixels, a margin of 5 gives 21 + 5 + 5 = 31, and the highlighted form 28 + 4 + 4 =
    // 36.
    APanel->setFixedHeight(
        Scaled(highlight ? 28 : 21) + (row ? row->contentsMargins().top() + row->contentsMargins().bottom() : 0));
    // Bottom (0) or top of the tab's content.
    auto* content = qobject_cast<QBoxLayout*>(APanel->parentWidget() ? APanel->parentWidget()->layout() : nullptr);
    if (!content)
        return;
    // Taking the bar out first turns a changed alignment into a move. A new bar is not in the
    // layout yet, and the removal then does nothing.
    content->removeWidget(APanel);
    if (AAlign == 0)
        content->addWidget(APanel);
    else
        content->insertWidget(0, APanel);
}
