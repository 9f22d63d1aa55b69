/*
 * Lets the user choose the look and timing of hints and try them on a button. GetData copies the
 * options container into the controls and PutData copies the controls back, while ShowHintExample
 * reads the controls directly and needs no PutData first. Init puts the translated "None" first in
 * the style list, and PutData relies on that place.
 */
#include "app/dialogs/options/OptionsSkinHintsFrame.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/SkinMetrics.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <climits>

namespace {

QSpinBox* IntervalBox(QWidget* AParent, const char* AName)
{
    auto* box = new QSpinBox(AParent);
    box->setObjectName(QLatin1String(AName));
    // QToolTip uses a display time above zero as it stands and otherwise works one out from the
    // text's length. The box clamps what it is given, so a stored 0 shows as 1 and is written back
    // as 1.
    box->setRange(1, INT_MAX);
    box->setFocusPolicy(Qt::StrongFocus); // the wheel only when focused
    return box;
}

QString NoneText()
{
    return LanguageDataModule()->GetConstant(QStringLiteral("None"));
}

} // namespace

TOptionsSkinHintsFrame::TOptionsSkinHintsFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsSkinHintsFrame"));
    FCheckBoxAnimated = new QCheckBox(tr(" Animated"), this);
    FCheckBoxAnimated->setObjectName(QStringLiteral("CheckBoxAnimated"));
    FComboBoxStyle = new QComboBox(this);
    FComboBoxStyle->setObjectName(QStringLiteral("ComboBoxStyle"));
    FSpeedButtonHintExample = new QToolButton(this);
    FSpeedButtonHintExample->setObjectName(QStringLiteral("SpeedButtonHintExample"));
    FSpeedButtonHintExample->setText(QStringLiteral("?"));
    FSpeedButtonHintExample->setToolTip(tr("Hint example"));
    FSpinEditShowInterval = IntervalBox(this, "SpinEditShowInterval");
    FSpinEditHideInterval = IntervalBox(this, "SpinEditHideInterval");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FCheckBoxAnimated);
    auto* form = new QFormLayout;
    auto* style = new QHBoxLayout;
    style->addWidget(FComboBoxStyle, 1);
    style->addWidget(FSpeedButtonHintExample);
    form->addRow(tr("Style"), style);
    form->addRow(tr("Show interval (ms)"), FSpinEditShowInterval);
    form->addRow(tr("Hide interval (ms)"), FSpinEditHideInterval);
    layout->addLayout(form);
    layout->addStretch(1);
    connect(FSpeedButtonHintExample, &QToolButton::clicked, this, [this] { ShowHintExample(); });
    Translate();
    Init();
}

void TOptionsSkinHintsFrame::Init()
{
    // Emptied first so that a repeated call does not double the entries. "None" must stay at index
    // 0, where PutData recognises it by position and not by its translated text.
    FComboBoxStyle->clear();
    FComboBoxStyle->addItem(NoneText());
    FComboBoxStyle->addItems(HintTemplateNames());
}

void TOptionsSkinHintsFrame::ShowHintExample()
{
    // The tip takes the style sheet of the widget it is shown for.
    const QString style = FComboBoxStyle->currentText();
    FSpeedButtonHintExample->setStyleSheet(HintTemplateStyleSheet(style));
    // This switches the effect for the whole application, as Qt has no such setting for a single
    // tip.
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, FCheckBoxAnimated->isChecked());
    // The tip appears at the click, so the show interval plays no part; the hide interval is
    // passed as the display time.
    QToolTip::showText(FSpeedButtonHintExample->mapToGlobal(QPoint(1, 1)), FSpeedButtonHintExample->toolTip(),
        FSpeedButtonHintExample, QRect(), FSpinEditHideInterval->value());
}

void TOptionsSkinHintsFrame::GetData()
{
    const TOptionsContainer* options = OptionsContainer();
    FCheckBoxAnimated->setChecked(options->HintAnimated());
    QString name = options->HintTemplate();
    // The options hold the key word but the list holds its translation, so it is exchanged before
    // the search.
    if (name == u"None")
        name = NoneText();
    int index = FComboBoxStyle->findText(name);
    // A template this program lacks stays shown and is stored back as it was.
    if (index < 0 && !name.isEmpty()) {
        FComboBoxStyle->addItem(name);
        index = FComboBoxStyle->count() - 1;
    }
    // An empty stored name finds no entry and is not added, so the index is -1 and the box shows
    // nothing. PutData then sees an index other than 0 and stores the empty text again.
    FComboBoxStyle->setCurrentIndex(index);
    FSpinEditShowInterval->setValue(options->HintShowInterval());
    FSpinEditHideInterval->setValue(options->HintHideInterval());
}

void TOptionsSkinHintsFrame::PutData()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetHintAnimated(FCheckBoxAnimated->isChecked());
    // "None" is stored as the key word whatever the language calls it.
    const QString style = FComboBoxStyle->currentIndex() == 0 ? QStringLiteral("None") : FComboBoxStyle->currentText();
    options->SetHintTemplate(style);
    options->SetHintShowInterval(FSpinEditShowInterval->value());
    options->SetHintHideInterval(FSpinEditHideInterval->value());
}
