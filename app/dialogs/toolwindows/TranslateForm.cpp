/*
 * Runs a two-pane translator window of which the program's accessor keeps a single instance.
 * Opening it fills both language lists, then restores geometry and language choice from the dialog
 * settings; closing it stores them again and deletes the window. A button press hands one pane's
 * text to the asynchronous translation call, whose callback writes into the other pane. A busy
 * flag and the two selected indexes together decide whether the buttons are enabled, so code that
 * changes either silently has to refresh the buttons itself.
 */
#include "app/dialogs/toolwindows/TranslateForm.h"

#include "app/dialogs/toolwindows/Translate.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/MultiStringHolder.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The guarded pointer turns null by itself once the window is destroyed, which tells the accessor
// below to build a new one.
QPointer<TTranslateForm>& Singleton()
{
    static QPointer<TTranslateForm> form;
    return form;
}

const QString Section = QStringLiteral("Translate");

} // namespace

// Returns the living window or creates it, without showing it; that is left to Open. An empty
// callback leaves the earlier handler in place, so callers that only need the window can omit it.
// The handler belongs to the window and goes with it when closing deletes it.
TTranslateForm* TranslateForm(std::function<void(int ALeftIndex, int ARightIndex)> AOnLanguageChange)
{
    if (!Singleton()) {
        Singleton() = new TTranslateForm(MainFormWidget());
        Singleton()->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (AOnLanguageChange)
        Singleton()->OnLanguageChange = std::move(AOnLanguageChange);
    UpdateLanguage(Singleton(), QString(), QStringLiteral(".lng"));
    UpdateLanguage(Singleton(), QString(), QStringLiteral(".override"));
    return Singleton();
}

TTranslateForm::TTranslateForm(QWidget* AParent)
    : TMyForm(AParent)
{
    setObjectName(QStringLiteral("TranslateForm"));
    setWindowTitle(QStringLiteral("Google Translate"));
    resize(900, 500);
    const TOptionsContainer* options = OptionsContainer();
    // 255 means opaque and needs no call; a value of 204, for example, gives an opacity of 0.8.
    if (options->AlphaBlendValue() != 255)
        setWindowOpacity(options->AlphaBlendValue() / 255.0);

    // Builds one side and returns its panel. The combo box and editor come in as references to the
    // member pointers, so the call itself assigns those members.
    auto pane = [this](const char* AName, QComboBox*& ACombo, TInkory*& AEditor) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QLatin1String(AName));
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(4, 4, 4, 4);
        ACombo = new QComboBox(panel);
        ACombo->setToolTip(QStringLiteral("Select language"));
        AEditor = new TInkory(panel);
        SetHighlighterColors(AEditor, OptionsContainer()->DefaultColor());
        SetHighlighter(AEditor, QStringLiteral("Text"));
        layout->addWidget(ACombo);
        layout->addWidget(AEditor, 1);
        // Both indexes are reported whichever list changed. The handler uses both lists and both
        // actions, which don't exist yet when the left pane is built; that works because an empty
        // combo box has no index to change.
        connect(ACombo, &QComboBox::currentIndexChanged, this, [this] {
            UpdateActions();
            if (OnLanguageChange)
                OnLanguageChange(ComboBoxLanguageLeft->currentIndex(), ComboBoxLanguageRight->currentIndex());
        });
        // Enter in a language list moves on to the text below it.
        connect(ACombo, QOverload<int>::of(&QComboBox::activated), AEditor, [AEditor] { AEditor->setFocus(); });
        return panel;
    };
    QWidget* left = pane("PanelLeft", ComboBoxLanguageLeft, InkoryLeft);
    ComboBoxLanguageLeft->setObjectName(QStringLiteral("ComboBoxLanguageLeft"));
    InkoryLeft->setObjectName(QStringLiteral("InkoryLeft"));
    QWidget* right = pane("PanelRight", ComboBoxLanguageRight, InkoryRight);
    ComboBoxLanguageRight->setObjectName(QStringLiteral("ComboBoxLanguageRight"));
    InkoryRight->setObjectName(QStringLiteral("InkoryRight"));

    ActionTranslateLeftToRight = new QAction(QStringLiteral("\u2192"), this);
    ActionTranslateLeftToRight->setObjectName(QStringLiteral("ActionTranslateLeftToRight"));
    ActionTranslateLeftToRight->setToolTip(QStringLiteral("Translate from left to right"));
    ActionTranslateRightToLeft = new QAction(QStringLiteral("\u2190"), this);
    ActionTranslateRightToLeft->setObjectName(QStringLiteral("ActionTranslateRightToLeft"));
    ActionTranslateRightToLeft->setToolTip(QStringLiteral("Translate from right to left"));
    connect(ActionTranslateLeftToRight, &QAction::triggered, this,
        [this] { Translate(InkoryLeft, ComboBoxLanguageLeft, InkoryRight, ComboBoxLanguageRight); });
    connect(ActionTranslateRightToLeft, &QAction::triggered, this,
        [this] { Translate(InkoryRight, ComboBoxLanguageRight, InkoryLeft, ComboBoxLanguageLeft); });

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("PanelMiddle"));
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    FClickrow = new TClickrow(middle, Qt::Vertical);
    FClickrow->setObjectName(QStringLiteral("Clickrow"));
    FClickrow->Items().BeginUpdate();
    FClickrow->Items().Add()->SetAction(ActionTranslateLeftToRight);
    FClickrow->Items().Add()->SetStyle(TClickrowItemStyle::stDivider);
    FClickrow->Items().Add()->SetAction(ActionTranslateRightToLeft);
    FClickrow->Items().EndUpdate();
    FClickrow->setFixedWidth(FClickrow->Scaled(44));
    FClickrow->setFixedHeight(FClickrow->Scaled(44 * 2 + 20));
    // Equal stretches above and below keep the button strip vertically centred.
    middleLayout->addStretch(1);
    middleLayout->addWidget(FClickrow);
    middleLayout->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, 1);
    layout->addWidget(middle);
    layout->addWidget(right, 1);
    CreateEditingActions();
    // Must come after both lists and both actions are created, as it reads all four. The lists are
    // still empty here, so both buttons start disabled.
    UpdateActions();
}

TTranslateForm::~TTranslateForm()
{
    // The constructor is public, so another instance may exist; only the registered one clears the
    // pointer.
    if (Singleton() == this)
        Singleton() = nullptr;
}

void TTranslateForm::CreateEditingActions()
{
    // Both panes share one menu whose actions follow the pane that has the focus.
    auto* menu = new QMenu(this);
    // Adds one menu entry. ARun and AEnabled receive the editor that has the focus at that moment,
    // so neither is tied to a pane. An empty key sequence means no shortcut.
    auto add = [this, menu](const QString& ACaption, QKeySequence AKeys, std::function<void(TInkory*)> ARun,
                   std::function<bool(TInkory*)> AEnabled) {
        QAction* action = menu->addAction(ACaption);
        if (!AKeys.isEmpty())
            action->setShortcut(AKeys);
        connect(action, &QAction::triggered, this, [this, ARun] {
            if (TInkory* editor = FocusedEditor())
                ARun(editor);
        });
        connect(menu, &QMenu::aboutToShow, action, [this, action, AEnabled] {
            TInkory* editor = FocusedEditor();
            action->setEnabled(editor && AEnabled(editor));
        });
    };
    auto always = [](TInkory*) { return true; };
    add(
        QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), [](TInkory* AEditor) { AEditor->CutToClipboard(); },
        [](TInkory* AEditor) { return AEditor->SelectionAvailable(); });
    add(
        QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
        [](TInkory* AEditor) { AEditor->CopyToClipboard(); },
        [](TInkory* AEditor) { return AEditor->SelectionAvailable(); });
    add(
        QStringLiteral("Paste"), {}, [](TInkory* AEditor) { AEditor->PasteFromClipboard(); },
        [](TInkory*) {
            // The clipboard may return no data object at all, hence the null check before asking
            // for text.
            const QMimeData* data = QApplication::clipboard()->mimeData();
            return data && data->hasText();
        });
    add(
        QStringLiteral("Select all"), {}, [](TInkory* AEditor) { AEditor->SelectAll(); }, always);
    menu->addSeparator();
    add(
        QStringLiteral("Undo"), {}, [](TInkory* AEditor) { AEditor->DoUndo(); },
        [](TInkory* AEditor) { return AEditor->CanUndo(); });
    add(
        QStringLiteral("Redo"), {}, [](TInkory* AEditor) { AEditor->DoRedo(); },
        [](TInkory* AEditor) { return AEditor->CanRedo(); });
    for (TInkory* editor : { InkoryLeft, InkoryRight }) {
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, this, [editor, menu](const QPoint& APoint) {
            // The focus has to move before the menu opens, because the menu's actions pick their
            // editor by focus. Without this, a right click in the unfocused pane could act on the
            // other one.
            editor->setFocus();
            menu->popup(editor->mapToGlobal(APoint));
        });
    }
}

// Null when neither pane has the focus, for instance while a language list has it; callers must
// check.
TInkory* TTranslateForm::FocusedEditor() const
{
    if (InkoryRight->hasFocus())
        return InkoryRight;
    return InkoryLeft->hasFocus() ? InkoryLeft : nullptr;
}

// Leaves both lists without a selection. Names are added in the language module's order, so a
// combo index equals the module's index, and the stored settings rely on that.
void TTranslateForm::FillLanguages()
{
    const TLanguageDataModule* languages = LanguageDataModule();
    const int count = languages->MultiStringHolderGoogleLanguages()->MultipleStrings()->Count();
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(languages->GetGoogleLanguageNameByIndex(i));
    for (QComboBox* combo : { ComboBoxLanguageLeft, ComboBoxLanguageRight }) {
        // Clearing and refilling would otherwise emit index changes, as Qt selects the first item
        // added to an empty list, and OnLanguageChange would report choices nobody made.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(names);
        combo->setCurrentIndex(-1);
    }
    UpdateActions();
}

// The lists must be filled before the indexes are read, since filling resets both to -1.
void TTranslateForm::Open()
{
    FillLanguages();
    resize(ReadDialogSize(QStringLiteral("Translate"), size()));
    SetFormPosition(this, ReadDialogPosition(QStringLiteral("Translate")));
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        const QSignalBlocker left(ComboBoxLanguageLeft), right(ComboBoxLanguageRight);
        // A missing entry reads as -1, which selects nothing and keeps the buttons disabled.
        ComboBoxLanguageLeft->setCurrentIndex(ini->ReadInteger(Section, QStringLiteral("LeftIndex"), -1));
        ComboBoxLanguageRight->setCurrentIndex(ini->ReadInteger(Section, QStringLiteral("RightIndex"), -1));
    }
    // Needed because the blocked signals did not refresh the buttons.
    UpdateActions();
    show();
    raise();
    activateWindow();
}

void TTranslateForm::showEvent(QShowEvent* AEvent)
{
    TMyForm::showEvent(AEvent);
    InkoryLeft->setFocus();
}

void TTranslateForm::closeEvent(QCloseEvent* AEvent)
{
    // A maximized or minimized window stores nothing, language indexes included, so the saved size
    // and position are those of a normal window.
    if (!isMaximized() && !isMinimized()) {
        WriteDialogSize(QStringLiteral("Translate"), size());
        WriteDialogPosition(QStringLiteral("Translate"), pos());
        if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
            ini->WriteInteger(Section, QStringLiteral("LeftIndex"), ComboBoxLanguageLeft->currentIndex());
            ini->WriteInteger(Section, QStringLiteral("RightIndex"), ComboBoxLanguageRight->currentIndex());
            ini->UpdateFile();
        }
    }
    TMyForm::closeEvent(AEvent);
}

// With left index 3 and right index -1, both buttons are disabled: each direction needs both
// languages.
void TTranslateForm::UpdateActions()
{
    const bool ready
        = !FTranslating && ComboBoxLanguageLeft->currentIndex() >= 0 && ComboBoxLanguageRight->currentIndex() >= 0;
    ActionTranslateLeftToRight->setEnabled(ready);
    ActionTranslateRightToLeft->setEnabled(ready);
}

void TTranslateForm::Translate(TInkory* AFrom, QComboBox* AFromLanguage, TInkory* ATo, QComboBox* AToLanguage)
{
    if (FTranslating)
        return;
    const TLanguageDataModule* languages = LanguageDataModule();
    // Looks the code up by the displayed name, so the list items must stay exactly the names the
    // language module supplied.
    const QString source = languages->GetGoogleLanguageByName(AFromLanguage->currentText());
    const QString target = languages->GetGoogleLanguageByName(AToLanguage->currentText());
    // Set before the request starts and cleared only in its callback, so one translation runs at a
    // time.
    FTranslating = true;
    UpdateActions();
    setCursor(Qt::BusyCursor);
    QPointer<TInkory> to(ATo);
    // The text is read now, so later edits in the source pane don't affect this request. Passing
    // the window as context keeps the callback from running after the window is gone, which makes
    // capturing this possible.
    TranslateText(AFrom->Text(), source, target, this, [this, to](const QString& ATranslation, const QString& AError) {
        // The busy state is undone before the error check, so a failed request also gives the
        // buttons and cursor back.
        FTranslating = false;
        unsetCursor();
        UpdateActions();
        // A failure keeps what the target pane shows.
        if (!AError.isEmpty()) {
            ReportErrorMessage(AError, this);
            return;
        }
        if (to)
            to->SetText(ATranslation);
    });
}
