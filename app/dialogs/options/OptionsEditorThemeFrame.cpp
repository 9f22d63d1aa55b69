/*
 * Runs the page where color themes are picked, edited in an inspector and seen on sample text. The
 * colors being edited live in the preview's highlighter; changes to other themes wait in FPending,
 * keyed by name, as JSON or as a mark that the user's file is to go. FLoadedName tells whose
 * colors the preview holds, which differs from the combo box during a switch. New and SaveAs write
 * their file at once, while edits and resets wait for PutData. GetData restores the last state and
 * loads the first theme.
 */
#include "app/dialogs/options/OptionsEditorThemeFrame.h"

#include "app/dialogs/options/ThemeInspector.h"
#include "app/dialogs/options/ThemeInspectorModel.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/MultiStringHolder.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/highlighter/InkoryHighlighterExportJSON.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "platform/runtime/Exception.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString StateSection = QStringLiteral("OptionsEditorThemeFrame");
constexpr int DefaultInspectorWidth = 360;

// Text and tool tip are copied once, so a later change to the action does not reach the button.
// The click goes through trigger(), which makes the action the one place where the work is
// connected.
QPushButton* ActionButton(QAction* AAction, const char* AName, QWidget* AParent)
{
    auto* button = new QPushButton(AAction->text(), AParent);
    button->setObjectName(QLatin1String(AName));
    button->setToolTip(AAction->toolTip());
    QObject::connect(button, &QPushButton::clicked, AAction, &QAction::trigger);
    return button;
}

QAction* PageAction(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* action = new QAction(ACaption, AParent);
    action->setObjectName(QLatin1String(AName));
    AParent->addAction(action);
    return action;
}

// The theme as the program has it on disk or built in, without this page's edits.
QByteArray StoredThemeText(const QString& AName)
{
    // A missing stream gives an empty array, not an error.
    const std::unique_ptr<QIODevice> stream = LanguageDataModule()->CreateHighlighterColorStream(AName);
    return stream ? stream->readAll() : QByteArray();
}

// An empty result means that the program has no such theme built in; Reset relies on this to tell
// built-in themes from the user's own. The text is fetched under the item's own name, not the
// spelling passed in.
QByteArray BuiltInThemeText(const QString& AName)
{
    const TMyMultiStringHolder* holder = LanguageDataModule()->MultiStringHolderHighlighterColorTheme();
    const TMyMultiStringHolderCollectionItem* item = holder->GetItemByName(AName);
    return item ? holder->GetStringByName(item->Name()).toUtf8() : QByteArray();
}

int IndexOfName(const QComboBox* ABox, const QString& AName)
{
    // MatchFixedString without the case flag compares the whole text but ignores case, so
    // "monokai" finds "Monokai". The result is -1 when nothing matches.
    return ABox->findText(AName, Qt::MatchFixedString);
}

} // namespace

TOptionsEditorThemeFrame::TOptionsEditorThemeFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsEditorThemeFrame"));
    FActionNew = PageAction(this, "ActionNew", tr("New"));
    FActionSaveAs = PageAction(this, "ActionSaveAs", tr("Save as"));
    FActionReset = PageAction(this, "ActionReset", tr("Reset"));

    // Each widget is made inside the parent it stays in: moving a finished widget into
    // the styled window later styles it a second time.
    // (In the order the window had them: a label before its box.)
    auto* themeLabel = new QLabel(tr("Theme"), this);
    FComboBoxTheme = new QComboBox(this);
    FComboBoxTheme->setObjectName(QStringLiteral("ComboBoxTheme"));
    FComboBoxTheme->setMaxVisibleItems(30);
    FComboBoxTheme->setMinimumContentsLength(20);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    themeLabel->setBuddy(FComboBoxTheme);
    top->addWidget(themeLabel);
    top->addWidget(FComboBoxTheme, 1);
    top->addWidget(ActionButton(FActionNew, "ButtonNew", this));
    top->addWidget(ActionButton(FActionSaveAs, "ButtonSaveAs", this));
    top->addWidget(ActionButton(FActionReset, "ButtonReset", this));

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FInspector = new TThemeInspector(FSplitter);
    auto* panel = new QWidget(FSplitter);
    panel->setObjectName(QStringLiteral("PanelInkory"));
    auto* highlighterLabel = new QLabel(tr("Highlighter"), panel);
    FComboBoxHighlighter = new QComboBox(panel);
    FComboBoxHighlighter->setObjectName(QStringLiteral("ComboBoxHighlighter"));
    FComboBoxHighlighter->setMaxVisibleItems(20);
    highlighterLabel->setBuddy(FComboBoxHighlighter);
    FPreview = new TInkory(panel);
    FPreview->setObjectName(QStringLiteral("Inkory"));
    // The preview takes the focus by a click but is passed over by the Tab key.
    FPreview->setFocusPolicy(Qt::ClickFocus);
    FPreview->SetWantReturns(false);
    FPreview->LeftMargin()->SetWidth(55);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* highlighterRow = new QHBoxLayout;
    highlighterRow->addWidget(highlighterLabel);
    highlighterRow->addWidget(FComboBoxHighlighter, 1);
    panelLayout->addLayout(highlighterRow);
    panelLayout->addWidget(FPreview, 1);

    FSplitter->addWidget(FInspector);
    FSplitter->addWidget(panel);
    // Index 1 is the preview panel, which takes the extra width when the window grows. The index
    // is valid only after both widgets have been added.
    FSplitter->setStretchFactor(1, 1);
    // At least one pixel is kept, so that a stored size of 0 still leaves a handle to drag.
    FSplitter->setHandleWidth(std::max(OptionsContainer()->SplitterSize(), 1));
    FSplitter->setSizes({ DefaultInspectorWidth, DefaultInspectorWidth });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FSplitter, 1);
    setMinimumHeight(420);

    // AskNewName calls these two members for its questions. The first passes the name in and out
    // through its reference and returns false when the dialog is not closed with OK.
    AskThemeName = [this](QString& AName) {
        return TInputQueryDialog::ClassShowModal(this, tr("Theme name"), AName, 300, false) == TInputQueryDialog::mrOk;
    };
    ConfirmReplace
        = [](const QString& AName) { return AskYesOrNo(QObject::tr("Theme \"%1\" exists. Replace it?").arg(AName)); };
    // The activated signal comes only from a choice by the user, not from setCurrentIndex().
    // ReadIniFile and SelectTheme can therefore move the boxes without loading a theme, and their
    // callers must bring the preview up to date themselves.
    connect(FComboBoxTheme, &QComboBox::activated, this, [this] { LoadTheme(false); });
    connect(FComboBoxHighlighter, &QComboBox::activated, this, [this] { SetPreviewHighlighter(); });
    connect(FActionNew, &QAction::triggered, this, [this] { New(); });
    connect(FActionSaveAs, &QAction::triggered, this, [this] { SaveAs(); });
    connect(FActionReset, &QAction::triggered, this, [this] { Reset(); });
    Translate();
    Init();
}

TOptionsEditorThemeFrame::~TOptionsEditorThemeFrame()
{
    // The child widgets still exist here, as QWidget's destructor deletes them later, so their
    // width and texts can be read.
    WriteIniFile();
}

// Fills the lists but selects nothing from the stored state; ReadIniFile does that later and needs
// the lists to be complete.
void TOptionsEditorThemeFrame::Init()
{
    const TOptionsContainer* o = OptionsContainer();
    FComboBoxHighlighter->addItems(o->HighlighterStrings);
    FComboBoxTheme->addItems(o->HighlighterColorStrings);
    ReadLanguage();
}

void TOptionsEditorThemeFrame::GetData()
{
    // The flag also means that the page has been filled. A second call returns here, so it can't
    // overwrite the user's selection or edits.
    if (FIniFileRead)
        return;
    ReadIniFile();
    LoadTheme(false);
    SetPreviewHighlighter();
}

void TOptionsEditorThemeFrame::PutData()
{
    // Collects the edits of the theme still on the preview, which reach FPending only when a theme
    // is left or here. With nothing pending the Themes folder is not even created.
    KeepEdits();
    if (FPending.isEmpty() || !CheckThemeDirectory())
        return;
    for (auto it = FPending.cbegin(); it != FPending.cend(); ++it) {
        // A removal whose file is already gone counts as done and is not reported.
        if (!it->Remove)
            WriteTheme(it.key(), it->Json);
        else if (QFile::exists(ThemeFileName(it.key())) && !QFile::remove(ThemeFileName(it.key())))
            ReportErrorMessage(tr("Cannot delete file \"%1\".").arg(ThemeFileName(it.key())));
    }
    FPending.clear();
}

QString TOptionsEditorThemeFrame::ThemeFileName(const QString& AName) const
{
    QString folder;
    GetThemesPath(folder);
    // Nothing is put between folder and name, so GetThemesPath has to deliver the folder with its
    // closing separator.
    return folder + AName + QStringLiteral(".json");
}

bool TOptionsEditorThemeFrame::CheckThemeDirectory()
{
    QString folder;
    GetThemesPath(folder);
    // mkpath() also creates missing parent folders and succeeds when the folder is already there.
    if (QDir().mkpath(folder))
        return true;
    ReportErrorMessage(tr("Cannot create folder \"%1\".").arg(folder));
    return false;
}

// Exports what the preview shows now, edits included, whether or not it has been saved.
QByteArray TOptionsEditorThemeFrame::PreviewJson() const
{
    return TInkoryHighlighterExportJSON(FPreview->Highlighter()->Colors()).ThemeToJSON().toUtf8();
}

bool TOptionsEditorThemeFrame::WriteTheme(const QString& AName, const QByteArray& AJson)
{
    // QSaveFile writes to a temporary file and replaces the real one on commit(), so a failed or
    // short write leaves the existing theme file as it was.
    QSaveFile file(ThemeFileName(AName));
    if (file.open(QIODevice::WriteOnly) && file.write(AJson) == AJson.size() && file.commit())
        return true;
    ReportErrorMessage(tr("Cannot write file \"%1\". %2").arg(file.fileName(), file.errorString()));
    return false;
}

void TOptionsEditorThemeFrame::KeepEdits()
{
    // The edits are filed under FLoadedName, not the combo box text: when the user goes from theme
    // A to theme B the box already says B while the preview still holds A. An unmodified theme
    // makes no entry and so no file.
    if (!FLoadedName.isEmpty() && FInspector->Modified())
        FPending[FLoadedName] = { PreviewJson(), false };
}

void TOptionsEditorThemeFrame::RebuildInspector()
{
    // The inspected object is the same preview before and after, so it is detached first and then
    // set again once its colors have been replaced.
    FInspector->SetInspectedObject(nullptr);
    FInspector->SetInspectedObject(FPreview);
}

void TOptionsEditorThemeFrame::ApplyThemeText(const QByteArray& AJson, const QString& AName)
{
    TInkoryHighlighterColors* colors = FPreview->Highlighter()->Colors();
    QBuffer buffer;
    buffer.setData(AJson);
    // The buffer must be open for reading before the colors can be loaded from it.
    buffer.open(QIODevice::ReadOnly);
    try {
        colors->LoadFromStream(&buffer);
        colors->SetName(AName);
    } catch (const Exception& AError) {
        ReportErrorMessage(AError.Message());
    }
    FPreview->Invalidate();
}

void TOptionsEditorThemeFrame::LoadTheme(bool AForce)
{
    // This must come before the preview's colors are replaced and before FLoadedName changes, or
    // the edits of the theme being left would be lost or filed under the wrong name.
    KeepEdits();
    FInspector->SetInspectedObject(nullptr);
    const QString name = FComboBoxTheme->currentText();
    const auto pending = FPending.constFind(name);
    // Pending changes win over the stored theme. After a reset the user's file still exists until
    // PutData, so the built-in text is used and not the file.
    if (pending != FPending.cend())
        ApplyThemeText(pending->Remove ? BuiltInThemeText(name) : pending->Json, name);
    else
        SetHighlighterColors(FPreview, name, AForce);
    FLoadedName = name;
    FInspector->SetInspectedObject(FPreview);
}

void TOptionsEditorThemeFrame::SetPreviewHighlighter()
{
    const QString name = FComboBoxHighlighter->currentText();
    try {
        SetHighlighter(FPreview, name);
    } catch (const Exception& AError) {
        ReportErrorMessage(AError.Message());
    }
    // The sample belongs to the highlighter, so it is read after the switch. If the switch threw,
    // the text comes from the highlighter the preview has at that point.
    FPreview->SetText(FPreview->Highlighter()->Sample);
}

// Selects the theme and adds it to the list if it is new. This does not load it, as
// setCurrentIndex() does not emit activated.
void TOptionsEditorThemeFrame::SelectTheme(const QString& AName)
{
    int index = IndexOfName(FComboBoxTheme, AName);
    if (index < 0) {
        FComboBoxTheme->addItem(AName);
        index = FComboBoxTheme->count() - 1;
    }
    FComboBoxTheme->setCurrentIndex(index);
}

// Turns the input into a usable theme name, or returns false when the folder can't be made, the
// user cancels, the name is refused or a replacement is declined. " Dark.JSON " is trimmed, loses
// its last five characters and becomes "Dark".
bool TOptionsEditorThemeFrame::AskNewName(QString& AName)
{
    if (!CheckThemeDirectory() || !AskThemeName(AName))
        return false;
    AName = AName.trimmed();
    if (AName.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        AName.chop(5);
    // The name becomes a file of the Themes folder: no folders, no "..".
    if (!IsPlainDataName(AName)) {
        ReportErrorMessage(tr("\"%1\" is not a valid theme name.").arg(AName));
        return false;
    }
    // A listed theme keeps its spelling: with "dark" in the list, "Dark" becomes "dark" and so
    // leads to the same file, not to a second one that differs in case.
    const int listed = IndexOfName(FComboBoxTheme, AName);
    if (listed >= 0)
        AName = FComboBoxTheme->itemText(listed);
    // Only a file in the Themes folder calls for the question; the name of a built-in theme
    // without such a file passes unasked.
    return !QFile::exists(ThemeFileName(AName)) || ConfirmReplace(AName);
}

void TOptionsEditorThemeFrame::New()
{
    QString name;
    if (!AskNewName(name))
        return;
    // Saves the edits of the old theme before the preview is overwritten. The removal follows it
    // because the new name may be the loaded one, whose edits KeepEdits has just entered.
    KeepEdits();
    FPending.remove(name);
    // A new theme starts as a copy of the stored default theme, not of the colors on the preview.
    ApplyThemeText(StoredThemeText(OptionsContainer()->DefaultColor()), name);
    SelectTheme(name);
    if (WriteTheme(name, PreviewJson()))
        FLoadedName = name;
    RebuildInspector();
}

void TOptionsEditorThemeFrame::SaveAs()
{
    QString name = FComboBoxTheme->currentText();
    if (!AskNewName(name))
        return;
    // The edits on the preview now belong to the new name.
    const QByteArray json = PreviewJson();
    // KeepEdits is left out on purpose of the new name: unlike in New, the preview's colors stay
    // and are not filed under the old theme.
    SelectTheme(name);
    FPending.remove(name);
    if (!WriteTheme(name, json))
        return;
    FLoadedName = name;
    RebuildInspector();
}

void TOptionsEditorThemeFrame::Reset()
{
    const QString name = FComboBoxTheme->currentText();
    if (name.isEmpty())
        return;
    // The edits go at the first press; the user's file goes on OK.
    FPending.remove(name);
    const QByteArray builtIn = BuiltInThemeText(name);
    // For a built-in theme the reset is a matter of deleting the user's file, so a removal is
    // noted only if that file exists; otherwise nothing is left pending.
    if (!builtIn.isEmpty()) {
        ApplyThemeText(builtIn, name);
        if (QFile::exists(ThemeFileName(name)))
            FPending[name] = { QByteArray(), true };
    } else {
        // A theme of the user's own becomes a copy of the default theme.
        ApplyThemeText(StoredThemeText(OptionsContainer()->DefaultColor()), name);
        FPending[name] = { PreviewJson(), false };
    }
    FLoadedName = name;
    RebuildInspector();
}

void TOptionsEditorThemeFrame::ReadLanguage()
{
    const QString language = OptionsContainer()->Language();
    // The language name becomes part of a file name, so it has to be a plain name first.
    if (!IsPlainDataName(language))
        return;
    const std::shared_ptr<TIniFile> file = ParsedLanguageFile(language, QStringLiteral(".lng"));
    if (!file)
        return;
    QStringList lines;
    file->ReadSectionValues(QStringLiteral("ThemeInspector"), lines);
    QHash<QString, QString>& captions = FInspector->Model()->Language();
    for (const QString& line : lines) {
        // Splits at the first equals sign, so the caption may contain others: "Color=Farbe" has it
        // at 5 and gives "Color" and "Farbe". Lines without one, or with nothing before it, are
        // skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            captions.insert(line.left(equals), line.mid(equals + 1));
    }
}

void TOptionsEditorThemeFrame::ReadIniFile()
{
    // Set even if no settings file can be opened, as the defaults then count as the page's state
    // and WriteIniFile may store it.
    FIniFileRead = true;
    const TOptionsContainer* o = OptionsContainer();
    QString highlighter = o->DefaultHighlighter();
    QString theme = o->DefaultColor();
    int width = DefaultInspectorWidth;
    if (const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        width = ini->ReadInteger(StateSection, QStringLiteral("ThemeInspectorWidth"), width);
        highlighter = ini->ReadString(StateSection, QStringLiteral("Highlighter"), highlighter);
        theme = ini->ReadString(StateSection, QStringLiteral("ColorTheme"), theme);
    }
    // The preview gets the rest of the width but asks for no less than 360: a splitter of 1000
    // with a stored 400 gives 400 and 600, one of 500 gives 400 and 360, which QSplitter fits to
    // the space.
    FSplitter->setSizes({ width, std::max(FSplitter->width() - width, DefaultInspectorWidth) });
    // A stored name that is no longer listed yields -1, which max() turns into the first entry.
    FComboBoxHighlighter->setCurrentIndex(std::max(IndexOfName(FComboBoxHighlighter, highlighter), 0));
    FComboBoxTheme->setCurrentIndex(std::max(IndexOfName(FComboBoxTheme, theme), 0));
}

void TOptionsEditorThemeFrame::WriteIniFile()
{
    // A page that was never filled still shows its initial widths and entries, and writing those
    // would overwrite the state stored earlier.
    if (!FIniFileRead)
        return;
    const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    ini->WriteInteger(StateSection, QStringLiteral("ThemeInspectorWidth"), FInspector->width());
    ini->WriteString(StateSection, QStringLiteral("Highlighter"), FComboBoxHighlighter->currentText());
    ini->WriteString(StateSection, QStringLiteral("ColorTheme"), FComboBoxTheme->currentText());
    ini->UpdateFile();
}
