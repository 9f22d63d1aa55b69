/*
 * Lets the user pick a skin, tint it and set the windows' transparency, and drives the shared skin
 * manager while doing so. The active box, the skin list and the tint sliders change the manager
 * and then call ApplySkinLive, while transparency goes straight to the windows through
 * SetTransparency. The constructor ends with Init, which records the state that CancelData
 * restores. GetData fills the controls with FUpdating raised, so that the handlers do not take the
 * filling for user input. PutData leaves skin name and tint alone, because the handlers have
 * already put them in the manager.
 */
#include "app/dialogs/options/OptionsSkinFrame.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/forms/SkinSections.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The colours the skin takes along the hue slider: a light red turned by each offset.
class THueStrip : public QWidget {
public:
    explicit THueStrip(QWidget* AParent)
        : QWidget(AParent)
    {
        // The width is left to the layout; paintEvent spreads the full circle of hues over
        // whatever width it gets.
        setFixedHeight(3);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int w = qMax(1, width());
        const QColor base(255, 83, 83);
        for (int x = 0; x < w; ++x) {
            // The base red has hue 0, so in a strip 200 pixels wide column 50 gets 50 * 360 / 200
            // = 90 and the last one, 199, gets 358. The modulo keeps the sum within the 0 to 359
            // that a hue may take.
            const int hue = (base.hsvHue() + x * 360 / w) % 360;
            painter.setPen(QColor::fromHsv(hue, base.hsvSaturation(), base.value()));
            painter.drawLine(x, 0, x, height());
        }
    }
};

} // namespace

TOptionsSkinFrame::TOptionsSkinFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsSkinFrame"));
    FCheckBoxActive = new QCheckBox(tr(" Active"), this);
    FCheckBoxActive->setObjectName(QStringLiteral("CheckBoxActive"));
    FButtonDownload = new QPushButton(tr("Download all skins"), this);
    FButtonDownload->setObjectName(QStringLiteral("ButtonDownloadAllSkins"));
    FSkinSelector = new QComboBox(this);
    FSkinSelector->setObjectName(QStringLiteral("SkinSelector"));
    auto* skinLabel = new QLabel(tr("Skin"), this);
    skinLabel->setObjectName(QStringLiteral("LabelSkin"));
    skinLabel->setBuddy(FSkinSelector);

    auto* colorization = new QGroupBox(tr("Colorization"), this);
    colorization->setObjectName(QStringLiteral("GroupBoxColorization"));
    FGroupColorization = colorization;
    auto* sliders = new QVBoxLayout(colorization);
    FTrackBarHueOffset = AddSlider("TrackBarHueOffset", tr("HUE Offset"), 0, 360, FLabelHueOffsetValue);
    FTrackBarHueOffset->setPageStep(24);
    FHueStrip = new THueStrip(colorization);
    FTrackBarSaturation = AddSlider("TrackBarSaturation", tr("Saturation"), -100, 100, FLabelSaturationValue);
    FTrackBarBrightness = AddSlider("TrackBarBrightness", tr("Brightness"), -100, 100, FLabelBrightnessValue);
    // The lower bound of 50 keeps the windows at 50 / 255, about 20 percent opacity, so the slider
    // cannot make them vanish.
    FTrackBarTransparency = AddSlider("TrackBarTransparency", tr("Transparency"), 50, 255, FLabelTransparencyValue);
    // AddSlider returns the slider and not the row around it, so the row is found as the slider's
    // parent. Adding it to the group box's layout also makes it a child of the group, and the
    // whole row then follows the group's enabled state.
    for (QSlider* slider : { FTrackBarHueOffset, FTrackBarSaturation, FTrackBarBrightness, FTrackBarTransparency }) {
        QWidget* row = slider->parentWidget();
        sliders->addWidget(row);
        if (slider == FTrackBarHueOffset)
            sliders->addWidget(FHueStrip);
    }

    FComboBoxOptimizingPriority = new QComboBox(this);
    FComboBoxOptimizingPriority->setObjectName(QStringLiteral("ComboBoxOptimizingPriority"));
    auto* priorityLabel = new QLabel(tr("Optimizing priority"), this);
    priorityLabel->setBuddy(FComboBoxOptimizingPriority);

    auto* borders = new QGroupBox(tr(" Extended borders "), this);
    borders->setObjectName(QStringLiteral("GroupBoxExtendedBorders"));
    FGroupExtendedBorders = borders;
    FCheckBoxExtendedBorders = new QCheckBox(tr(" Enabled"), borders);
    FCheckBoxExtendedBorders->setObjectName(QStringLiteral("CheckBoxExtendedBorders"));
    FCheckBoxExtendedBordersFull = new QCheckBox(tr(" Full"), borders);
    FCheckBoxExtendedBordersFull->setObjectName(QStringLiteral("CheckBoxExtendedBordersModeFull"));
    // Qt leaves the frame of a window to the window manager: kept for the settings only.
    const QString noEffect = tr("Kept in the settings; window borders here are drawn by the window manager.");
    for (QWidget* w :
        { static_cast<QWidget*>(FCheckBoxExtendedBorders), static_cast<QWidget*>(FCheckBoxExtendedBordersFull) })
        w->setToolTip(noEffect);
    FComboBoxOptimizingPriority->setToolTip(tr("Kept in the settings; it changes nothing here."));
    auto* bordersLayout = new QVBoxLayout(borders);
    bordersLayout->addWidget(FCheckBoxExtendedBorders);
    bordersLayout->addWidget(FCheckBoxExtendedBordersFull);
    auto* bordersNote = new QLabel(noEffect, borders);
    bordersNote->setWordWrap(true);
    bordersNote->setEnabled(false);
    bordersLayout->addWidget(bordersNote);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(FCheckBoxActive);
    top->addStretch(1);
    top->addWidget(FButtonDownload);
    layout->addLayout(top);
    auto* form = new QFormLayout;
    form->addRow(skinLabel, FSkinSelector);
    layout->addLayout(form);
    layout->addWidget(colorization);
    auto* form2 = new QFormLayout;
    form2->addRow(priorityLabel, FComboBoxOptimizingPriority);
    layout->addLayout(form2);
    layout->addWidget(borders);
    layout->addStretch(1);

    // DownloadAllSkins calls through this member at the time of the click, so a function assigned
    // later takes effect. A result of false is reported to the user as a failure.
    OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    // A click emits this signal but setChecked does not. UpdateControls comes last, to enable or
    // grey the rest of the page by the new state.
    connect(FCheckBoxActive, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (FUpdating)
            return;
        SkinManager()->SetActive(AChecked);
        ApplySkinLive();
        UpdateControls();
    });
    connect(FButtonDownload, &QPushButton::clicked, this, [this] { DownloadAllSkins(); });
    // This signal also comes when code changes the list: clear() sends an empty text, and the
    // first item added to an empty box becomes current. Without the FUpdating test, GetData would
    // switch the skin to whichever name stands first.
    connect(FSkinSelector, &QComboBox::currentTextChanged, this, [this](const QString& AName) {
        if (FUpdating || AName.isEmpty())
            return;
        SkinManager()->SetSkinName(AName);
        ApplySkinLive();
        FHueStrip->update();
    });
    connect(FCheckBoxExtendedBorders, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (FUpdating)
            return;
        // Only the stored value changes, so no ApplySkinLive is needed. UpdateControls then
        // enables or greys the Full box, which depends on this one.
        SkinManager()->Stored.ExtendedBorders = AChecked;
        UpdateControls();
    });
    connect(FCheckBoxExtendedBordersFull, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (!FUpdating)
            SkinManager()->Stored.ExtendedBordersMode = AChecked ? 1 : 0;
    });
    // Init comes after all controls are made, since it fills the priority box.
    Translate();
    Init();
}

// Makes a row of caption, lower bound, slider, upper bound and current value. The value label goes
// back through AValueLabel and stays blank until valueChanged is first emitted after the
// connection below.
QSlider* TOptionsSkinFrame::AddSlider(
    const char* AName, const QString& ACaption, int AMin, int AMax, QLabel*& AValueLabel)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(ACaption, row);
    caption->setMinimumWidth(90);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(QLatin1String(AName));
    slider->setRange(AMin, AMax);
    slider->setTickPosition(QSlider::NoTicks);
    caption->setBuddy(slider);
    AValueLabel = new QLabel(row);
    AValueLabel->setMinimumWidth(32);
    layout->addWidget(caption);
    layout->addWidget(new QLabel(QString::number(AMin), row));
    layout->addWidget(slider, 1);
    layout->addWidget(new QLabel(QString::number(AMax), row));
    layout->addWidget(AValueLabel);
    QLabel* value = AValueLabel;
    connect(slider, &QSlider::valueChanged, this, [this, slider, value](int AValue) {
        value->setText(QString::number(AValue));
        slider->setToolTip(QString::number(AValue));
        // A drag acts when released; keys and clicks on the groove act at once.
        if (!FUpdating && !slider->isSliderDown())
            SliderReleased(slider);
    });
    // The value has already been reached when the mouse button goes up, so valueChanged does not
    // come again; this is what applies the result of a drag.
    connect(slider, &QSlider::sliderReleased, this, [this, slider] {
        if (!FUpdating)
            SliderReleased(slider);
    });
    return slider;
}

// Takes a settled value to where it belongs. Transparency concerns the windows and returns before
// the skin is touched; the others are tint fields, set first and then shown by one ApplySkinLive.
// The last branch takes whatever slider is left as brightness, so a new slider needs its own test
// above it.
void TOptionsSkinFrame::SliderReleased(QSlider* ASlider)
{
    TSkinManager* skin = SkinManager();
    if (ASlider == FTrackBarTransparency) {
        SetTransparency(ASlider->value());
        return;
    }
    if (ASlider == FTrackBarHueOffset)
        skin->HueOffset = ASlider->value();
    else if (ASlider == FTrackBarSaturation)
        skin->Saturation = ASlider->value();
    else
        skin->Brightness = ASlider->value();
    ApplySkinLive();
}

// Shows the manager's present state, which the caller must have set beforehand. The controls are
// not read, so CancelData can use this too while the sliders still stand at the abandoned values.
void TOptionsSkinFrame::ApplySkinLive()
{
    // The highlight colours of tabs and panels follow the skin and its tint.
    TSkinManager* skin = SkinManager();
    UpdateSkinSections(*skin, *OptionsContainer());
    skin->Apply();
    FHueStrip->update();
}

// The parent of the options dialog is taken as the main window. The result is null when the page
// has no owner or the dialog no parent, so callers test it.
QWidget* TOptionsSkinFrame::MainWindow() const
{
    return FOwnerForm ? FOwnerForm->parentWidget() : nullptr;
}

// Gives the main window and the options dialog the same opacity: 128 becomes 128 / 255, about 0.5.
// Nothing is stored here; PutData reads the slider, and CancelData returns each window to its own
// saved opacity.
void TOptionsSkinFrame::SetTransparency(int AValue)
{
    // A compositor may ignore the request; 255 is fully opaque, as without blending.
    const qreal opacity = qBound(0, AValue, 255) / 255.0;
    if (QWidget* main = MainWindow())
        main->setWindowOpacity(opacity);
    if (FOwnerForm)
        FOwnerForm->setWindowOpacity(opacity);
}

// An empty address is not a valid QUrl and is refused like a wrong scheme. QUrl holds the scheme
// in lower case, so one written as HTTPS passes the comparison.
void TOptionsSkinFrame::DownloadAllSkins()
{
    const QUrl url(OptionsContainer()->SkinDownloadAddress());
    // Only a verified connection: the archive is fetched by the desktop's handler.
    if (!url.isValid() || url.scheme() != u"https") {
        ShowErrorMessage(tr("The skin download address must be an https address: %1").arg(url.toString()));
        return;
    }
    if (!OpenUrl(url))
        ShowErrorMessage(tr("Cannot open %1.").arg(url.toString()));
}

// Takes the snapshot for CancelData, so it has to run before the user changes anything; a later
// call would record live changes as the state to return to.
void TOptionsSkinFrame::Init()
{
    const TSkinManager* skin = SkinManager();
    FSaved.Active = skin->Active();
    FSaved.SkinName = skin->SkinName();
    FSaved.HueOffset = skin->HueOffset;
    FSaved.Saturation = skin->Saturation;
    FSaved.Brightness = skin->Brightness;
    FSaved.ExtendedBorders = skin->Stored.ExtendedBorders;
    FSaved.ExtendedBordersMode = skin->Stored.ExtendedBordersMode;
    FSaved.Priority = int(skin->OptimizingPriority);
    FSaved.MainOpacity = MainWindow() ? MainWindow()->windowOpacity() : 1;
    FSaved.FormOpacity = FOwnerForm ? FOwnerForm->windowOpacity() : 1;
    const QSignalBlocker block(FComboBoxOptimizingPriority);
    // PutData reads index 1 as opMemory and any other index as opSpeed, and GetData selects by the
    // same positions, so the order of these two items must stay.
    FComboBoxOptimizingPriority->clear();
    FComboBoxOptimizingPriority->addItems({ LanguageDataModule()->GetConstant(QStringLiteral("Speed")),
        LanguageDataModule()->GetConstant(QStringLiteral("Memory")) });
}

void TOptionsSkinFrame::GetData()
{
    // Raised for the whole method, since setValue and the changes to the skin list emit signals
    // whose handlers would write half-loaded values back. An early return before the flag is
    // lowered would leave the page ignoring input.
    FUpdating = true;
    const TSkinManager* skin = SkinManager();
    FCheckBoxActive->setChecked(OptionsContainer()->EnableSkinEngine());
    FSkinSelector->clear();
    FSkinSelector->addItems(skin->SkinNames());
    // A stored skin that is not installed stays shown; it is what is written back.
    if (FSkinSelector->findText(skin->SkinName(), Qt::MatchFixedString) < 0 && !skin->SkinName().isEmpty())
        FSkinSelector->addItem(skin->SkinName());
    // MatchFixedString ignores case, so a stored name that differs only in case selects the
    // installed entry. An empty stored name with no match gives -1 and leaves nothing selected.
    FSkinSelector->setCurrentIndex(FSkinSelector->findText(skin->SkinName(), Qt::MatchFixedString));
    FTrackBarHueOffset->setValue(skin->HueOffset);
    FTrackBarSaturation->setValue(skin->Saturation);
    FTrackBarBrightness->setValue(skin->Brightness);
    // The main window's present opacity counts before the stored option, which is used only when
    // there is no such window. The slider clamps what it is given: an alpha of 26 would show as
    // 50.
    const qreal opacity = MainWindow() ? MainWindow()->windowOpacity() : OptionsContainer()->AlphaBlendValue() / 255.0;
    FTrackBarTransparency->setValue(qRound(opacity * 255));
    FCheckBoxExtendedBorders->setChecked(skin->Stored.ExtendedBorders);
    FCheckBoxExtendedBordersFull->setChecked(skin->Stored.ExtendedBordersMode == 1);
    FComboBoxOptimizingPriority->setCurrentIndex(skin->OptimizingPriority == TacOptimizingPriority::opMemory ? 1 : 0);
    // setValue is silent when the value stays the same, as with a hue of 0 on a new slider, and
    // the label would remain blank. Emitting by hand must happen while FUpdating is still set, or
    // each signal would apply the skin.
    for (QSlider* slider : { FTrackBarHueOffset, FTrackBarSaturation, FTrackBarBrightness, FTrackBarTransparency })
        emit slider->valueChanged(slider->value()); // the value labels
    FUpdating = false;
}

void TOptionsSkinFrame::UpdateControls()
{
    // Two conditions meet here: the Full box follows Extended borders, and its group follows
    // Active below. With Active off and Extended borders ticked, Full is still grey, because Qt
    // disables the children of a disabled group, and it comes back along with the group.
    FCheckBoxExtendedBordersFull->setEnabled(FCheckBoxExtendedBorders->isChecked());
    const bool active = FCheckBoxActive->isChecked();
    for (QWidget* w : { static_cast<QWidget*>(FButtonDownload), static_cast<QWidget*>(FSkinSelector),
             FGroupColorization, static_cast<QWidget*>(FComboBoxOptimizingPriority), FGroupExtendedBorders })
        w->setEnabled(active);
    FHueStrip->update();
}

void TOptionsSkinFrame::PutData()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetEnableSkinEngine(FCheckBoxActive->isChecked());
    options->SetAlphaBlendValue(FTrackBarTransparency->value());
    TSkinManager* skin = SkinManager();
    skin->Stored.ExtendedBorders = FCheckBoxExtendedBorders->isChecked();
    // The mode is a number of which only 1 counts as full. A stored 2 would show as unticked in
    // GetData and be written back here as 0.
    skin->Stored.ExtendedBordersMode = FCheckBoxExtendedBordersFull->isChecked() ? 1 : 0;
    skin->OptimizingPriority = FComboBoxOptimizingPriority->currentIndex() == 1 ? TacOptimizingPriority::opMemory
                                                                                : TacOptimizingPriority::opSpeed;
}

// Puts back all that Init saved, including values this page changes only in PutData. The manager's
// fields go first and ApplySkinLive follows once, so the screen is refreshed from the complete old
// state.
void TOptionsSkinFrame::CancelData()
{
    TSkinManager* skin = SkinManager();
    skin->SetActive(FSaved.Active);
    skin->SetSkinName(FSaved.SkinName);
    skin->HueOffset = FSaved.HueOffset;
    skin->Saturation = FSaved.Saturation;
    skin->Brightness = FSaved.Brightness;
    skin->Stored.ExtendedBorders = FSaved.ExtendedBorders;
    skin->Stored.ExtendedBordersMode = FSaved.ExtendedBordersMode;
    skin->OptimizingPriority = TacOptimizingPriority(FSaved.Priority);
    ApplySkinLive();
    if (QWidget* main = MainWindow())
        main->setWindowOpacity(FSaved.MainOpacity);
    if (FOwnerForm)
        FOwnerForm->setWindowOpacity(FSaved.FormOpacity);
}
