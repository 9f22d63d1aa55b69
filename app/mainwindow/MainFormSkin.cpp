// Skins, the user's own highlighters, themes and icons read at start, custom scaling, the
// end of moving or sizing the window, and the status bar's place under the documents.
#include "app/mainwindow/MainFormSkin.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TitleBar.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/MultiStringHolder.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/forms/SkinFont.h"
#include "app/foundation/forms/SkinMetrics.h"
#include "app/foundation/forms/SkinSections.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Color.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Section shared by ReadSkinSettings, WriteSkinSettings and ReadScaleFactor. Changing it on one
// side only would make stored values fall back to their defaults at the next start.
const QString Options = QStringLiteral("Options");

// How long the window must stay still before a move or resize counts as finished.
constexpr int SizeMoveSettleMs = 300;

// Restarts the settle timer on every move or resize of the window it watches.
class TSizeMoveWatcher : public QObject {
public:
    // The window becomes the watcher's parent, so it owns the watcher, and eventFilter recognises
    // the watched window by comparing with parent().
    TSizeMoveWatcher(QWidget* AWindow, QTimer* ATimer)
        : QObject(AWindow)
        , FTimer(ATimer)
    {
        AWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Moves and resizes of a window that is not visible yet, such as restoring its place at
        // start, do not count. Calling start() on a running timer begins its interval again, so
        // the timeout comes only after the last event.
        if (AWatched == parent() && (AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize)
            && static_cast<QWidget*>(AWatched)->isVisible())
            FTimer->start();
        // False lets the event go on to the window; true would swallow the move or resize.
        return false;
    }

private:
    QTimer* FTimer;
};

// While the status bar stands under the documents, the window's own status bar slot
// holds this stand-in: code that shows messages on, shows or hides "the status bar"
// reaches the real one through it. It takes no height.
class TStatusBarStandIn : public QStatusBar {
public:
    explicit TStatusBarStandIn(QStatusBar* AReal)
        : FReal(AReal)
    {
        setObjectName(QStringLiteral("StatusBarStandIn"));
        setSizeGripEnabled(false);
        setMaximumHeight(0);
        connect(this, &QStatusBar::messageChanged, AReal, [AReal](const QString& AText) {
            if (AText.isEmpty())
                AReal->clearMessage();
            else
                AReal->showMessage(AText);
        });
    }

    QStatusBar* Real() const { return FReal; }

protected:
    bool event(QEvent* AEvent) override
    {
        // Qt sends the ToParent events when this widget itself is shown or hidden, not when the
        // whole window is. Plain Show and Hide events would also mark the real bar as hidden
        // whenever the window was hidden.
        if (AEvent->type() == QEvent::ShowToParent)
            FReal->setVisible(true);
        else if (AEvent->type() == QEvent::HideToParent)
            FReal->setVisible(false);
        return QStatusBar::event(AEvent);
    }

private:
    QStatusBar* FReal;
};

} // namespace

// Each missing key gets its default here, so an empty settings file still gives a complete state.
// The animation flag comes from the caller, and WriteSkinSettings does not store it.
void ReadSkinSettings(TIniFile& AIni, TSkinManager& ASkin, bool ASkinAllowAnimation)
{
    QStringList keys;
    AIni.ReadSectionValues(QStringLiteral("SkinKeys"), keys);
    ASkin.SkinKeys.clear();
    // Keeps what follows the first "=": "1=abc" gives "abc". For a line without "=", indexOf
    // returns -1, so mid(0) keeps the whole line.
    for (const QString& line : std::as_const(keys))
        ASkin.SkinKeys << line.mid(line.indexOf(u'=') + 1);
    ASkin.SetSkinName(AIni.ReadString(Options, QStringLiteral("SelectedSkin"), TSkinManager::DefaultSkinName()));
    ASkin.HueOffset = AIni.ReadInteger(Options, QStringLiteral("SkinHueOffset"), 0);
    ASkin.Saturation = AIni.ReadInteger(Options, QStringLiteral("SkinSaturation"), 0);
    ASkin.Brightness = AIni.ReadInteger(Options, QStringLiteral("SkinBrightness"), 0);
    TSkinStoredValues& s = ASkin.Stored;
    s.BlendOnMoving = AIni.ReadBoolean(Options, QStringLiteral("SkinBlendOnMoving"), false);
    s.ExtendedBorders = AIni.ReadBoolean(Options, QStringLiteral("SkinExtendedBorders"), false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dots per inch is a scale of 100 percent. Rounding keeps a screen that reports 96.3
    // unscaled, while 120 counts as scaled; without a primary screen the answer is false.
    const bool scaled = screen && qRound(screen->logicalDotsPerInch()) != 96;
    // The screen only decides the default. Once WriteSkinSettings has stored a mode, that value
    // wins even on a screen with another scale.
    s.ExtendedBordersMode = AIni.ReadInteger(Options, QStringLiteral("SkinExtendedBordersMode"), scaled ? 1 : 0);
    s.AllowAeroBluring = AIni.ReadBoolean(Options, QStringLiteral("SkinAllowAeroBluring"), false);
    s.AllowGlowing = AIni.ReadBoolean(Options, QStringLiteral("SkinAllowGlowing"), false);
    s.AllowOuterEffects = AIni.ReadBoolean(Options, QStringLiteral("SkinAllowOuterEffects"), false);
    SetSkinAnimations(&ASkin, ASkinAllowAnimation);
    // Stored as a number. IndexToArrowStyle here and ArrowStyleToIndex in WriteSkinSettings must
    // stay inverse to each other, or the style would change with each save and load.
    ASkin.ArrowStyle = IndexToArrowStyle(AIni.ReadInteger(Options, QStringLiteral("ArrowStyle"), 0));
    ASkin.OptimizingPriority
        = IndexToOptimizingPriority(AIni.ReadInteger(Options, QStringLiteral("OptimizingPriority"), 0));
    ASkin.FontMode = AIni.ReadInteger(Options, QStringLiteral("SkinFontMode"), 0);
    ASkin.FontName = AIni.ReadString(Options, QStringLiteral("SkinFont"), QString());
}

// The key names must match those in ReadSkinSettings letter for letter, since a key written under
// another name would be read back as its default.
void WriteSkinSettings(TIniFile& AIni, const TSkinManager& ASkin)
{
    AIni.WriteString(Options, QStringLiteral("SelectedSkin"), ASkin.SkinName());
    AIni.WriteInteger(Options, QStringLiteral("SkinHueOffset"), ASkin.HueOffset);
    AIni.WriteInteger(Options, QStringLiteral("SkinSaturation"), ASkin.Saturation);
    AIni.WriteInteger(Options, QStringLiteral("SkinBrightness"), ASkin.Brightness);
    const TSkinStoredValues& s = ASkin.Stored;
    AIni.WriteBoolean(Options, QStringLiteral("SkinBlendOnMoving"), s.BlendOnMoving);
    AIni.WriteBoolean(Options, QStringLiteral("SkinExtendedBorders"), s.ExtendedBorders);
    AIni.WriteInteger(Options, QStringLiteral("SkinExtendedBordersMode"), s.ExtendedBordersMode);
    AIni.WriteBoolean(Options, QStringLiteral("SkinAllowAeroBluring"), s.AllowAeroBluring);
    AIni.WriteBoolean(Options, QStringLiteral("SkinAllowGlowing"), s.AllowGlowing);
    AIni.WriteBoolean(Options, QStringLiteral("SkinAllowOuterEffects"), s.AllowOuterEffects);
    AIni.WriteInteger(Options, QStringLiteral("SkinFontMode"), ASkin.FontMode);
    AIni.WriteString(Options, QStringLiteral("SkinFont"), ASkin.FontName);
    AIni.WriteInteger(Options, QStringLiteral("ArrowStyle"), ArrowStyleToIndex(ASkin.ArrowStyle));
    AIni.WriteInteger(
        Options, QStringLiteral("OptimizingPriority"), OptimizingPriorityToIndex(ASkin.OptimizingPriority));
}

void SetNoIniSkinSettings(TSkinManager& ASkin)
{
    ASkin.SetSkinName(TSkinManager::DefaultSkinName());
    ASkin.HueOffset = 0;
    ASkin.Saturation = 10;
    ASkin.Brightness = 0;
    ASkin.Stored = TSkinStoredValues();
    SetSkinAnimations(&ASkin, false);
}

bool SkinEngineActive()
{
    return OptionsContainer()->EnableSkinEngine() && AppParams.SkinActive;
}

// Only builds the path; nothing is created here. LoadExternalTexts makes the folder when it needs
// it.
QString ExternalDataFolder(const QString& AName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(AName);
}

// Each name takes one of three ways: a readable file replaces the text, a file that exists but
// can't be opened is left alone, and a missing file is written from the built-in text. A freshly
// written file is not counted, because the text in use has not changed.
int LoadExternalTexts(TMyMultiStringHolder& AHolder, const QString& AFolder)
{
    // mkpath also succeeds when the folder is already there. A failure only warns, and the loop
    // goes on with the built-in texts.
    if (!QDir().mkpath(AFolder))
        qWarning("Cannot create the folder %s", qUtf8Printable(AFolder));
    int replaced = 0;
    TMyMultiStringHolderCollection* items = AHolder.MultipleStrings();
    for (int i = 0; i < items->Count(); ++i) {
        TMyMultiStringHolderCollectionItem* item = items->GetItem(i);
        // The name becomes part of a path, so one that is not a plain file name could lead outside
        // AFolder.
        if (!IsPlainDataName(item->Name()))
            continue;
        const QString filename = QDir(AFolder).filePath(item->Name() + QStringLiteral(".json"));
        QFile file(filename);
        if (file.open(QIODevice::ReadOnly)) {
            // Empty parts are kept: "a\nb\n" becomes "a", "b" and an empty last line. An empty
            // file therefore also replaces the built-in text, with a single empty line.
            item->SetStrings(QString::fromUtf8(file.readAll()).split(u'\n'));
            ++replaced;
            continue;
        }
        if (QFile::exists(filename))
            continue; // present but unreadable: the built-in text stays, the file is not touched
        const QString text = item->Text();
        // An empty file written here would be read as a replacement at the next start, so nothing
        // is written for an empty text.
        if (text.isEmpty())
            continue;
        // QSaveFile puts the file in place only at commit(). A write that fails halfway leaves no
        // partial file, which the next start would otherwise take for the user's own text.
        QSaveFile out(filename);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
            qWarning("Cannot write %s", qUtf8Printable(filename));
    }
    return replaced;
}

// Any AScaling other than 0 turns scaling on. 144 gives "1.5" and 120 gives "1.25"; with four
// significant digits, 110 gives "1.146". At 96 the factor would be 1, so the result is empty, as
// it is for zero or negative values.
QString ScaleFactorFor(int AScaling, int APixelsPerInch)
{
    if (AScaling == 0 || APixelsPerInch <= 0 || APixelsPerInch == 96)
        return QString();
    return QString::number(APixelsPerInch / 96.0, 'g', 4);
}

QString ReadScaleFactor(const QString& AIniFilename)
{
    // Without a file there is nothing to scale by. In a file that lacks either key, the defaults 0
    // and 96 each lead to the empty result on their own.
    if (!QFile::exists(AIniFilename))
        return QString();
    TIniFile ini(AIniFilename);
    return ScaleFactorFor(ini.ReadInteger(Options, QStringLiteral("Scaling"), 0),
        ini.ReadInteger(Options, QStringLiteral("PixelsPerInch"), 96));
}

// --- Main window ------------------------------------------------------------------

void TMainForm::InitializeSkins()
{
    TSkinManager* skin = SkinManager();
    skin->AddSkinsFromFolder(GetProgramDataPath(QStringLiteral("Skins")));
    skin->AddSkinsFromFolder(ExternalDataFolder(QStringLiteral("Skins")));
    // The callbacks ask SkinManager() at each call instead of capturing values, so they follow
    // later changes of scale, font or skin state.
    SetOptionsSkin({ [] { return SkinManager()->Scale(); },
        []() -> QString {
            const TSkinManager* s = SkinManager();
            // The skin's font counts only while the skin is active, the font mode is 2 and a name
            // is set; otherwise the application's font family is used.
            return s->Active() && s->FontMode == 2 && !s->FontName.isEmpty() ? s->FontName
                                                                             : QApplication::font().family();
        },
        {} });
    skin->SetActive(SkinEngineActive());
    skin->Apply();
}

// Carries the current options over to the skin engine and can be called again after they change.
// Sections and metrics are set before Apply, and the font is handled after it.
void TMainForm::ApplySkinOptions()
{
    const TOptionsContainer* o = OptionsContainer();
    TSkinManager* skin = SkinManager();
    skin->SetActive(SkinEngineActive());
    UpdateSkinSections(*skin, *o);
    TSkinMetrics metrics;
    // 0 stands for the default extent. A chosen size is kept between 12 and 36, so 8 becomes 12
    // and 50 becomes 36, and it can't be mistaken for that 0.
    metrics.ScrollBarExtent = o->ScrollBarDefaultSize() ? 0 : qBound(12, o->ScrollBarSize(), 36);
    // Both delays are at least 1, so a stored 0 or a negative number never reaches the metrics.
    metrics.ToolTipWakeUpDelay = qMax(1, o->HintShowInterval());
    metrics.ToolTipFallAsleepDelay = qMax(1, o->HintHideInterval());
    // 0 means no arrow buttons and -1 their default length. The bounds keep a chosen length from
    // 12 to 36, clear of both special values.
    metrics.ScrollBarArrowLength = !o->ArrowButtonsVisible() ? 0
        : o->ArrowButtonsDefaultSize()                       ? -1
                                                             : qBound(12, o->ArrowButtonsSize(), 36);
    metrics.ButtonFocusRect = o->ShowButtonFocusRect();
    SetSkinMetrics(metrics);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, o->HintAnimated());
    skin->Apply();
    ApplySkinFont(*skin);
}

// With the option off, the folder is neither read nor created nor filled with the built-in texts.
void TMainForm::LoadExternalHighlighters()
{
    if (OptionsContainer()->UseExternalHighlighters())
        LoadExternalTexts(
            *LanguageDataModule()->MultiStringHolderHighlighter(), ExternalDataFolder(QStringLiteral("Highlighters")));
}

void TMainForm::LoadExternalColorThemes()
{
    if (OptionsContainer()->UseExternalColorThemes())
        LoadExternalTexts(*LanguageDataModule()->MultiStringHolderHighlighterColorTheme(),
            ExternalDataFolder(QStringLiteral("Themes")));
}

void TMainForm::LoadExternalIcons()
{
    if (!OptionsContainer()->UseExternalIcons())
        return;
    // Each list in the folder named after its image size.
    TDataModuleImages* images = DataModuleImages();
    // Pointers make the loop fill the module's own lists; a braced list of objects would hold
    // copies. A list of 20 by 20 images reads the folder "Png20x20".
    for (TImageList* list : { &images->ImageList16, &images->ImageList20, &images->ImageList24 })
        LoadImageListFromFolder(
            *list, ExternalIconsFolder(QStringLiteral("Png%1x%2").arg(list->Width()).arg(list->Height())));
}

// Every call makes a new timer and watcher, so this belongs to the one-time setup of the window.
// The timer has to exist before the watcher, which keeps the pointer to it.
void TMainForm::StartSizeMoveWatch()
{
    FSizeMoveTimer = new QTimer(this);
    // One timeout per finished move. With events at 0, 100 and 250 ms, the timer runs out once, at
    // about 550 ms.
    FSizeMoveTimer->setSingleShot(true);
    FSizeMoveTimer->setInterval(SizeMoveSettleMs);
    connect(FSizeMoveTimer, &QTimer::timeout, this, [this] { ExitSizeMove(); });
    new TSizeMoveWatcher(this, FSizeMoveTimer);
}

void TMainForm::ExitSizeMove()
{
    // Counted before the check for closing, so ends that arrive while the window closes are
    // included.
    ++FSizeMoveEnds;
    if (FStateWritten)
        return; // closing: nothing to lay out any more
    // The column splitter keeps the columns' proportions by itself; what is left is the
    // one refresh that a finished move or resize asks for.
    if (FTimer->isActive())
        UpdateActionStates();
    if (FTitleBar)
        SetTitleBarFilename(FTitleBar->Filename()); // the room for the name changed
}

void TMainForm::PlaceStatusBar()
{
    const bool under = OptionsContainer()->StatusBarShowUnderEditor();
    auto* standIn = dynamic_cast<TStatusBarStandIn*>(statusBar());
    if (under == bool(standIn))
        return;
    if (under) {
        QStatusBar* real = statusBar();
        // isVisibleTo tells whether the bar would show along with the window. isVisible would be
        // false while the window itself is not shown yet, and the bar would then be hidden for
        // good.
        const bool visible = real->isVisibleTo(this);
        // The host is built on the first move only. It stays the central widget when the bar goes
        // back to the slot, and later moves use it again.
        if (!FStatusBarHost) {
            // takeCentralWidget releases the documents without deleting them. Setting a new
            // central widget over the old one would delete it.
            QWidget* content = takeCentralWidget();
            FStatusBarHost = new QWidget(this);
            FStatusBarHost->setObjectName(QStringLiteral("PanelContent"));
            auto* layout = new QVBoxLayout(FStatusBarHost);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            if (content)
                layout->addWidget(content, 1);
            setCentralWidget(FStatusBarHost);
        }
        // Leaving the window's layout takes the bar out of its slot without deleting it.
        FStatusBarHost->layout()->addWidget(real);
        real->setSizeGripEnabled(false);
        // Made from the real bar, which it drives from now on; Real() is how the way back finds
        // that bar again.
        auto* placeholder = new TStatusBarStandIn(real);
        setStatusBar(placeholder);
        placeholder->setVisible(visible);
        real->setVisible(visible);
    } else {
        QStatusBar* real = standIn->Real();
        const bool visible = standIn->isVisibleTo(this);
        setStatusBar(real); // deletes the stand-in
        real->setSizeGripEnabled(OptionsContainer()->StatusBarShowSizeGrip());
        real->setVisible(visible);
    }
}
