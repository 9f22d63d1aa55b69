/*
 * Runs a single tool window that converts a typed value between two units of a chosen kind.
 * ConvertForm() hands out the window and Open() must follow, as the kind list stays empty until
 * then. Choosing a kind refills both unit lists, while a change of unit or value triggers the
 * convert action. Closing writes the selections and texts to the settings and deletes the window.
 * The combo box indices themselves serve as kind and unit numbers, so the lists must keep the
 * order of ConvertKindKeys and ConvertUnitKeys.
 */
#include "app/dialogs/toolwindows/ConvertForm.h"

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace {

const QString Section = QStringLiteral("ConvertPosition");

// The QPointer turns null by itself when the closed window is deleted, which is how ConvertForm()
// knows to create a new one.
QPointer<TConvertForm>& Instance()
{
    static QPointer<TConvertForm> instance;
    return instance;
}

// The language module's text of a kind or unit; English words split at capitals without
// one ("NauticalMiles" -> "Nautical Miles").
QString ConvertText(const QString& AKey)
{
    const QString text = LanguageDataModule()->GetConvertConstant(AKey);
    if (!text.isEmpty())
        return text;
    QString words;
    for (qsizetype i = 0; i < AKey.size(); ++i) {
        // Only a capital after a character that is not one starts a new word, so a run of capitals
        // stays together: "USGallons" is left unchanged.
        if (i > 0 && AKey[i].isUpper() && !AKey[i - 1].isUpper())
            words += u' ';
        words += AKey[i];
    }
    return words;
}

QLabel* Label(QWidget* AOwner, const char* AName, const char* AKey, const char* AEnglish, QWidget* ABuddy)
{
    auto* label = new QLabel(DialogText(AKey, AEnglish), AOwner);
    label->setObjectName(QLatin1String(AName));
    label->setBuddy(ABuddy);
    return label;
}

} // namespace

// AOwner matters only when a window is created. The title is set on every call, so a window that
// is already open picks up the current text.
TConvertForm* ConvertForm(QWidget* AOwner)
{
    if (!Instance())
        Instance() = new TConvertForm(AOwner);
    Instance()->setWindowTitle(DialogText("ConvertBetweenNumericalUnits", "Convert Between Numerical Units"));
    return Instance();
}

TConvertForm::TConvertForm(QWidget* AOwner)
    : TMyForm(AOwner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FComboBoxType(new QComboBox(this))
    , FComboBoxFrom(new QComboBox(this))
    , FComboBoxTo(new QComboBox(this))
    , FEditValue(new QLineEdit(this))
    , FEditResult(new QLineEdit(this))
    , FActionConvert(new QAction(DialogText("Convert", "&Convert"), this))
{
    setObjectName(QStringLiteral("ConvertForm"));
    // Each close destroys the window, so whatever should survive has to be written in closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DialogText("ConvertBetweenNumericalUnits", "Convert Between Numerical Units"));
    FComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    FComboBoxFrom->setObjectName(QStringLiteral("ComboBoxFrom"));
    FComboBoxTo->setObjectName(QStringLiteral("ComboBoxTo"));
    FEditValue->setObjectName(QStringLiteral("EditValue"));
    FEditResult->setObjectName(QStringLiteral("EditResult"));
    FEditResult->setReadOnly(true);
    // The result can't take the focus, so Tab passes over it.
    FEditResult->setFocusPolicy(Qt::NoFocus);
    FEditResult->setBackgroundRole(QPalette::Button);
    FActionConvert->setObjectName(QStringLiteral("ActionConvert"));
    FActionConvert->setToolTip(DialogText("ConvertValueToSelectedUnit", "Convert value to selected unit"));
    addAction(FActionConvert);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, "LabelType", "Type", "Type", FComboBoxType), 0, 0);
    grid->addWidget(FComboBoxType, 1, 0);
    grid->addWidget(Label(this, "LabelFrom", "From", "From", FComboBoxFrom), 2, 0);
    grid->addWidget(FComboBoxFrom, 3, 0);
    grid->addWidget(Label(this, "LabelTo", "To", "To", FComboBoxTo), 4, 0);
    grid->addWidget(FComboBoxTo, 5, 0);
    grid->addWidget(Label(this, "LabelValue", "Value", "Value", FEditValue), 0, 1);
    grid->addWidget(FEditValue, 1, 1);
    grid->addWidget(Label(this, "LabelResult", "Result", "Result", FEditResult), 2, 1);
    grid->addWidget(FEditResult, 3, 1);
    // Spare height goes to the empty row 6, which keeps rows 0 to 5 together when the window
    // grows.
    grid->setRowStretch(6, 1);
    resize(398, 146);
    ApplyAlphaBlend(this);

    connect(FActionConvert, &QAction::triggered, this, &TConvertForm::ActionConvertExecute);
    // A new kind does not convert anything: TypeChanged empties the units, the value and the
    // result. The three connections below all run ActionConvertExecute through the action.
    connect(FComboBoxType, &QComboBox::currentIndexChanged, this, &TConvertForm::TypeChanged);
    connect(FComboBoxFrom, &QComboBox::currentIndexChanged, FActionConvert, &QAction::trigger);
    connect(FComboBoxTo, &QComboBox::currentIndexChanged, FActionConvert, &QAction::trigger);
    connect(FEditValue, &QLineEdit::textChanged, FActionConvert, &QAction::trigger);
}

TConvertForm::~TConvertForm()
{
    // Gives the keyboard back to the main window, if there is one.
    if (QWidget* main = ApplicationMainForm())
        main->setFocus();
}

void TConvertForm::Open()
{
    // Clearing the box and adding its first item both change the current index, and each change
    // would otherwise run TypeChanged on a half-built list.
    FComboBoxType->blockSignals(true);
    FComboBoxType->clear();
    // The key goes along as item data, but the code here works with the position, which is cast to
    // TConvertKind.
    for (const QString& key : ConvertKindKeys())
        FComboBoxType->addItem(ConvertText(key), key);
    FComboBoxType->setCurrentIndex(-1);
    FComboBoxType->blockSignals(false);
    // Called by hand because the signals were blocked; it leaves the unit lists empty. ReadState
    // comes after it, since it would wipe the restored entries.
    TypeChanged();
    ReadState();
    show();
    raise();
}

void TConvertForm::TypeChanged()
{
    const int kind = FComboBoxType->currentIndex();
    // Refilling the lists and clearing the value would each trigger a conversion; the blockers
    // hold until this method returns.
    const QSignalBlocker fromBlocker(FComboBoxFrom), toBlocker(FComboBoxTo), valueBlocker(FEditValue);
    FComboBoxFrom->clear();
    FComboBoxTo->clear();
    if (kind >= 0) {
        // Both boxes get the same units in the same order, and their indices go to ConvertUnits as
        // they are. Sorting a box would select the wrong units.
        for (const QString& key : ConvertUnitKeys(TConvertKind(kind))) {
            FComboBoxFrom->addItem(ConvertText(key), key);
            FComboBoxTo->addItem(ConvertText(key), key);
        }
    }
    // Each drop-down shows all its units at once.
    FComboBoxFrom->setMaxVisibleItems(qMax(1, FComboBoxFrom->count()));
    FComboBoxTo->setMaxVisibleItems(qMax(1, FComboBoxTo->count()));
    // Adding the first item to an empty box selects it, so the selection is taken back and the
    // user has to choose both units.
    FComboBoxFrom->setCurrentIndex(-1);
    FComboBoxTo->setCurrentIndex(-1);
    FEditValue->clear();
    FEditResult->clear();
}

void TConvertForm::ActionConvertExecute()
{
    const int kind = FComboBoxType->currentIndex();
    const int from = FComboBoxFrom->currentIndex();
    const int to = FComboBoxTo->currentIndex();
    // With a choice missing or no value the result is emptied, so no result of earlier input stays
    // on view.
    if (kind < 0 || from < 0 || to < 0 || FEditValue->text().isEmpty()) {
        FEditResult->clear();
        return;
    }
    QString result;
    // A value that can't be converted shows "###" in place of a number.
    if (!ConvertUnits(TConvertKind(kind), from, to, FEditValue->text(), QLocale(), result))
        result = QStringLiteral("###");
    FEditResult->setText(result);
}

// Expects a filled kind list, as Open() prepares it; with an empty list every saved index would be
// turned into -1.
void TConvertForm::ReadState()
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    // Without a settings file only the position is set. QPoint() is 0, 0, the same as the defaults
    // for a missing Left and Top.
    if (!ini) {
        SetFormPosition(this, QPoint());
        return;
    }
    SetFormPosition(this,
        QPoint(
            ini->ReadInteger(Section, QStringLiteral("Left"), 0), ini->ReadInteger(Section, QStringLiteral("Top"), 0)));
    // An index that no longer fits its list selects nothing.
    auto fitting = [](QComboBox* ABox, int AIndex) { return AIndex >= 0 && AIndex < ABox->count() ? AIndex : -1; };
    // The kind is set while its signal is live: TypeChanged then fills the unit lists, against
    // whose counts the saved unit indices are checked below. In a list of 5 units an index of 4 is
    // kept and 5 becomes -1.
    FComboBoxType->setCurrentIndex(
        fitting(FComboBoxType, ini->ReadInteger(Section, QStringLiteral("TypeItemIndex"), -1)));
    // From here on signals are blocked, so setting the units and the value starts no conversion
    // and the result appears as it was saved.
    const QSignalBlocker fromBlocker(FComboBoxFrom), toBlocker(FComboBoxTo), valueBlocker(FEditValue);
    FComboBoxFrom->setCurrentIndex(
        fitting(FComboBoxFrom, ini->ReadInteger(Section, QStringLiteral("FromItemIndex"), -1)));
    FComboBoxTo->setCurrentIndex(fitting(FComboBoxTo, ini->ReadInteger(Section, QStringLiteral("ToItemIndex"), -1)));
    FEditValue->setText(ini->ReadString(Section, QStringLiteral("Value"), QString()));
    FEditResult->setText(ini->ReadString(Section, QStringLiteral("Result"), QString()));
}

void TConvertForm::WriteState() const
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    // A minimized or maximized window has no position worth keeping. Nothing at all is written
    // then, so the selections and texts of an earlier close stay in the file as well.
    if (!ini || isMinimized() || isMaximized())
        return;
    ini->WriteInteger(Section, QStringLiteral("Left"), pos().x());
    ini->WriteInteger(Section, QStringLiteral("Top"), pos().y());
    ini->WriteInteger(Section, QStringLiteral("TypeItemIndex"), FComboBoxType->currentIndex());
    ini->WriteInteger(Section, QStringLiteral("FromItemIndex"), FComboBoxFrom->currentIndex());
    ini->WriteInteger(Section, QStringLiteral("ToItemIndex"), FComboBoxTo->currentIndex());
    ini->WriteString(Section, QStringLiteral("Value"), FEditValue->text());
    ini->WriteString(Section, QStringLiteral("Result"), FEditResult->text());
    ini->UpdateFile();
}

void TConvertForm::closeEvent(QCloseEvent* AEvent)
{
    // Written before the base class handles the event, while the controls still hold their values.
    WriteState();
    TMyForm::closeEvent(AEvent);
}
