/*
 * Offers one stored number, the pixels per inch, as a percentage or on a slider, with 96 as 100
 * percent. The base class handles the radio buttons through their shared key; GetData shows the
 * number in both controls, and PutData takes it from the one whose radio button is checked.
 */
#include "app/dialogs/options/OptionsApplicationScalingFrame.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <cmath>

namespace {

const QString PercentBox = QStringLiteral("ComboBoxPercent");
const QString PixelsPerInchBar = QStringLiteral("TrackBarPixelsPerInch");

} // namespace

const TOptionRows& TOptionsApplicationScalingFrame::Rows()
{
    // The radio buttons store 0, 1 or 2 under one key. The percent box and the slider have no key,
    // so they are moved by hand.
    static const TOptionRows rows = {
        { .Kind = orRadio, .Name = "RadioButtonAuto", .Caption = u" Auto", .Key = "Scaling", .Value = 0 },
        { .Kind = orRadio, .Name = "RadioButtonPercent", .Caption = u" Percent", .Key = "Scaling", .Value = 1 },
        { .Kind = orComboEdit, .Name = "ComboBoxPercent", .Enabled = "RadioButtonPercent" },
        { .Kind = orRadio,
            .Name = "RadioButtonPixelsPerInch",
            .Caption = u" Pixels Per Inch",
            .Key = "Scaling",
            .Value = 2 },
        { .Kind = orTrackBar,
            .Name = "TrackBarPixelsPerInch",
            .Min = 48,
            .Max = 300,
            .Divisor = 1,
            .Enabled = "RadioButtonPixelsPerInch" },
        { .Kind = orLabel, .Name = "LabelScaleChange" },
    };
    return rows;
}

TOptionsApplicationScalingFrame::TOptionsApplicationScalingFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsApplicationScalingFrame", Rows())
{
    Control<QLabel>(QStringLiteral("LabelScaleChange"))
        ->setText(LanguageDataModule()->GetMessage(QStringLiteral("ScaleChange")));
    FillPercentages();
}

// 120 gives 125. A half goes to the even neighbour: 108 is 112.5 percent and gives 112.
int TOptionsApplicationScalingFrame::PercentOfPixelsPerInch(int APixelsPerInch)
{
    return int(std::nearbyint(APixelsPerInch / 96.0 * 100.0));
}

int TOptionsApplicationScalingFrame::PixelsPerInchOfPercentText(const QString& AText)
{
    QString text = AText;
    if (const qsizetype percent = text.indexOf(u'%'); percent >= 0)
        text.remove(percent, 1);
    // "150 %" becomes "150" and gives 144. Text such as "12.5" isn't a whole number and counts as
    // 100 percent.
    text.remove(u' ');
    bool ok = false;
    int percent = text.trimmed().toInt(&ok);
    if (!ok)
        percent = 100;
    return int(std::nearbyint(percent / 100.0 * 96.0));
}

void TOptionsApplicationScalingFrame::FillPercentages()
{
    QList<int> percents;
    for (int pixelsPerInch : { 96, 120, 144, 168, 192, 216, 240, 288 })
        percents << PercentOfPixelsPerInch(pixelsPerInch);
    // A stored value outside the usual steps gets its own entry, so that GetData can find it: 110
    // pixels per inch adds 115 percent, sorted in between 100 and 125.
    const int current = PercentOfPixelsPerInch(OptionsContainer()->PixelsPerInch());
    if (!percents.contains(current))
        percents << current;
    std::sort(percents.begin(), percents.end());
    auto* box = Control<QComboBox>(PercentBox);
    box->clear();
    for (int percent : percents)
        box->addItem(QString::number(percent) + u'%');
}

void TOptionsApplicationScalingFrame::GetData()
{
    TOptionsRowPage::GetData();
    const int pixelsPerInch = OptionsContainer()->PixelsPerInch();
    auto* box = Control<QComboBox>(PercentBox);
    const int index = box->findText(QString::number(PercentOfPixelsPerInch(pixelsPerInch)) + u'%');
    box->setCurrentIndex(index);
    // The list is filled once, in the constructor; a value set since then may be missing from it,
    // and the box then stays empty.
    if (index < 0)
        box->setCurrentText(QString());
    Control<QSlider>(PixelsPerInchBar)->setValue(pixelsPerInch);
}

void TOptionsApplicationScalingFrame::PutData()
{
    TOptionsRowPage::PutData();
    TOptionsContainer* options = OptionsContainer();
    // The slider's value is stored as it is, the percentage is converted first, and automatic
    // scaling stores the neutral 96.
    if (Control<QRadioButton>(QStringLiteral("RadioButtonPercent"))->isChecked())
        options->SetPixelsPerInch(PixelsPerInchOfPercentText(Control<QComboBox>(PercentBox)->currentText()));
    else if (Control<QRadioButton>(QStringLiteral("RadioButtonPixelsPerInch"))->isChecked())
        options->SetPixelsPerInch(Control<QSlider>(PixelsPerInchBar)->value());
    else if (Control<QRadioButton>(QStringLiteral("RadioButtonAuto"))->isChecked())
        options->SetPixelsPerInch(96);
}
