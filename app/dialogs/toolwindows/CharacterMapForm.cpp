/*
 * Shows the characters of one font in a floating grid window and types the selected one into the
 * active editor. The constructor wires the grid's callbacks to the form: a changed or clicked cell
 * refreshes the status bar, a mouse press shows an enlarged preview until the release, and Enter
 * or a double click triggers the insert action. Open has to supply the function that finds the
 * editor, as Insert does nothing without it. Settings are read when the program shows the window
 * and written when it closes.
 */
#include "app/dialogs/toolwindows/CharacterMapForm.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/toolwindows/CharacterMap.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString SettingsName = QStringLiteral("CharacterMap");
const QString PositionSection = QStringLiteral("CharacterMapPosition");
const QSize DesignSize(387, 402);

// The form deletes itself on close; the QPointer then turns null instead of dangling.
QPointer<TCharacterMapForm>& Instance()
{
    static QPointer<TCharacterMapForm> instance;
    return instance;
}

} // namespace

// Builds the form on first use and again after a close has deleted it, so a pointer kept by a
// caller is not valid past the close.
TCharacterMapForm* CharacterMapForm()
{
    if (!Instance())
        Instance() = new TCharacterMapForm;
    return Instance();
}

TCharacterMapForm::TCharacterMapForm(QWidget* AParent)
    : TMyForm(AParent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , FComboBoxFont(new QFontComboBox(this))
    , FCharacterMap(new TMyCharacterMap(this))
    , FStatusBar(new QStatusBar(this))
    , FStatusPanel(new QLabel(this))
    , FActionInsert(new QAction(DialogText("Insert", "Insert"), this))
    , FPanelImage(new QLabel(this))
{
    setObjectName(QStringLiteral("CharacterMapForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DialogText("UnicodeCharacterMap", "Unicode Character Map"));
    FComboBoxFont->setObjectName(QStringLiteral("ComboBoxFont"));
    FComboBoxFont->setFontFilters(QFontComboBox::ScalableFonts);
    FComboBoxFont->setMaxVisibleItems(16);
    FComboBoxFont->setCurrentFont(QApplication::font());
    FStatusBar->setObjectName(QStringLiteral("StatusBar"));
    FStatusBar->setSizeGripEnabled(false);
    FStatusPanel->setMinimumWidth(150);
    FStatusBar->addWidget(FStatusPanel);
    FActionInsert->setObjectName(QStringLiteral("ActionInsert"));
    connect(FActionInsert, &QAction::triggered, this, &TCharacterMapForm::Insert);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FComboBoxFont);
    layout->addWidget(FCharacterMap, 1);
    layout->addWidget(FStatusBar);
    resize(DesignSize);
    ApplyAlphaBlend(this);

    // The font box is connected further down, so its first font has to be handed to the grid here.
    FCharacterMap->SetFontName(FComboBoxFont->currentFont().family());
    FCharacterMap->OnChange = [this](QObject*) { UpdateStatusBar(); };
    FCharacterMap->OnClick = [this](QObject*) { UpdateStatusBar(); };
    FPanelImage->setObjectName(QStringLiteral("PanelImage"));
    FPanelImage->setFrameShape(QFrame::Box);
    // Room for the 125-pixel preview image plus a frame one pixel wide on each side.
    FPanelImage->setFixedSize(127, 127);
    // A child that is not hidden explicitly would appear together with the form.
    FPanelImage->hide();
    FCharacterMap->OnMouseDown = [this](QObject*, const QPoint& AAt) { ShowPreview(AAt); };
    FCharacterMap->OnMouseUp = [this](QObject*) { FPanelImage->hide(); };
    FCharacterMap->OnEnter = [this](QObject*) { FActionInsert->trigger(); };
    FCharacterMap->OnDblClick = [this](QObject*) { FActionInsert->trigger(); };
    connect(FComboBoxFont, &QFontComboBox::currentFontChanged, this,
        [this](const QFont& AFont) { FCharacterMap->SetFontName(AFont.family()); });
}

// The function is stored, not its answer, so each insert goes to the editor that is active at that
// moment. It is set before show(), which runs showEvent and with it ReadSettings.
void TCharacterMapForm::Open(TActiveEditorProc AActiveEditor)
{
    FActiveEditor = std::move(AActiveEditor);
    setWindowTitle(DialogText("UnicodeCharacterMap", "Unicode Character Map"));
    show();
    raise();
}

QString TCharacterMapForm::StatusText() const
{
    const int code = FCharacterMap->Code();
    // The last row can reach past the last code: with 30 columns, row 2184 and column 16 give 30 x
    // 2184 + 16 = 65536.
    if (code < 0 || code > 0xFFFF)
        return {};
    // Padded with zeros to four hexadecimal digits: 233 becomes "00e9" and then "U+00E9".
    return QStringLiteral("U+") + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

void TCharacterMapForm::UpdateStatusBar()
{
    FStatusPanel->setText(StatusText());
}

// Beside the pointer, turned to its left or above it where it would leave the grid, but
// never past the grid's left or top edge.
void TCharacterMapForm::ShowPreview(const QPoint& AAt)
{
    FPanelImage->setPixmap(QPixmap::fromImage(FCharacterMap->Preview(FCharacterMap->Code(), 125)));
    QWidget* viewport = FCharacterMap->viewport();
    const QSize size = FPanelImage->size();
    // In a grid 380 pixels wide, a press at x = 300 would end the 127-pixel label at 447, so it
    // moves to 300 - 20 - 127 = 153. Where that falls below 0, the qMax below holds it at the
    // edge.
    int x = AAt.x() + 20, y = AAt.y() + 20;
    if (x + size.width() > viewport->width())
        x = AAt.x() - 20 - size.width();
    if (y + size.height() > viewport->height())
        y = AAt.y() - 20 - size.height();
    // The label is a child of the form, so the place worked out in the viewport has to be mapped
    // to the form's coordinates.
    const QPoint place = viewport->mapTo(this, QPoint(qMax(0, x), qMax(0, y)));
    FPanelImage->move(place);
    FPanelImage->raise();
    FPanelImage->show();
}

void TCharacterMapForm::Insert()
{
    const int code = FCharacterMap->Code();
    // A lone surrogate would leave the document holding invalid UTF-16.
    if (!FActiveEditor || code < 0 || code > 0xFFFF || QChar::isSurrogate(char32_t(code)))
        return;
    TCustomInkory* editor = FActiveEditor();
    if (!editor)
        return;
    // The range check above guarantees that the code fits one UTF-16 unit. The command takes the
    // string by address, so it has to live until the call returns.
    QString text { QChar(char16_t(code)) };
    editor->ExecuteCommand(TKeyCommands::ImeStr, QChar(), &text);
}

void TCharacterMapForm::ReadSettings()
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    // Without a settings file the size, selection and font stay as they are.
    if (!ini) {
        SetFormPosition(this, QPoint());
        return;
    }
    resize(ReadDialogSize(SettingsName, DesignSize));
    SetFormPosition(this, ReadDialogPosition(SettingsName));
    FCharacterMap->SetRow(qMax(0, ini->ReadInteger(PositionSection, QStringLiteral("Row"), 0)));
    FCharacterMap->SetCol(qMax(0, ini->ReadInteger(PositionSection, QStringLiteral("Col"), 0)));
    const QString fontName
        = ini->ReadString(PositionSection, QStringLiteral("FontName"), QApplication::font().family());
    // The match ignores case. A font that is no longer installed gives -1 and leaves the current
    // one selected.
    const int index = FComboBoxFont->findText(fontName, Qt::MatchFixedString);
    if (index >= 0)
        FComboBoxFont->setCurrentIndex(index);
}

void TCharacterMapForm::WriteSettings() const
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    // A minimized or maximized window writes nothing at all, so the selection and font saved
    // earlier stay too.
    if (!ini || isMinimized() || isMaximized())
        return;
    ini->WriteInteger(PositionSection, QStringLiteral("Left"), pos().x());
    ini->WriteInteger(PositionSection, QStringLiteral("Top"), pos().y());
    ini->WriteInteger(PositionSection, QStringLiteral("Row"), FCharacterMap->Row());
    ini->WriteInteger(PositionSection, QStringLiteral("Col"), FCharacterMap->Col());
    ini->WriteString(PositionSection, QStringLiteral("FontName"), FComboBoxFont->currentText());
    ini->WriteInteger(SettingsName + QStringLiteral("Size"), QStringLiteral("Width"), width());
    ini->WriteInteger(SettingsName + QStringLiteral("Size"), QStringLiteral("Height"), height());
    ini->UpdateFile();
}

void TCharacterMapForm::showEvent(QShowEvent* AEvent)
{
    TMyForm::showEvent(AEvent);
    // Spontaneous show events come from the window system, for example after minimizing; reading
    // the settings then would undo the user's selection.
    if (!AEvent->spontaneous()) {
        ReadSettings();
        // The font box sends no signal when the stored font was already current, so the grid is
        // told directly.
        FCharacterMap->SetFontName(FComboBoxFont->currentFont().family());
        UpdateStatusBar();
    }
}

// The column count follows the grid's width, so one cell can stand for another code afterwards:
// row 2, column 5 is U+002D with 20 columns and U+0037 with 25.
void TCharacterMapForm::resizeEvent(QResizeEvent* AEvent)
{
    TMyForm::resizeEvent(AEvent);
    UpdateStatusBar();
}

void TCharacterMapForm::closeEvent(QCloseEvent* AEvent)
{
    // Saved before the event ends, while the form and its controls still exist.
    WriteSettings();
    TMyForm::closeEvent(AEvent);
}
