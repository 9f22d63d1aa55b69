/*
 * Holds three option pages, for effects, font and styles, where some choices reach the skin
 * manager before OK. The pages share one pattern: the constructor saves what can change early, the
 * handlers write to the manager, and CancelData puts the saved values back. GetData and PutData
 * carry the remaining values between the controls and the options container or the manager. The
 * effects and font pages use a flag to tell loading from user input, while the styles page sets
 * its arrow list before connecting it.
 */
#include "app/dialogs/options/OptionsSkinLiveFrames.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/forms/SkinFont.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QCheckBox* AddCheckBox(QWidget* AParent, QLayout* ALayout, const char* AName, const QString& ACaption)
{
    auto* box = new QCheckBox(ACaption, AParent);
    box->setObjectName(QLatin1String(AName));
    ALayout->addWidget(box);
    return box;
}

// Says on the page that a value is kept but changes nothing on screen here.
void AddStoredOnlyNote(QWidget* AParent, QLayout* ALayout, const QList<QWidget*>& AControls)
{
    const QString text
        = QObject::tr("Kept in the settings; Qt's styles have no such effect, so it changes nothing here.");
    for (QWidget* control : AControls)
        control->setToolTip(text);
    auto* note = new QLabel(text, AParent);
    note->setWordWrap(true);
    // Disabled only to draw the text in grey; a label takes no input here anyway.
    note->setEnabled(false);
    ALayout->addWidget(note);
}

} // namespace

// --- Effects -------------------------------------------------------------------------

TOptionsSkinEffectsFrame::TOptionsSkinEffectsFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsSkinEffectsFrame"));
    auto* layout = new QVBoxLayout(this);
    FCheckBoxAllowAeroBluring = AddCheckBox(this, layout, "CheckBoxAllowAeroBluring", tr("Allow aero blurring"));
    FCheckBoxAllowAnimation = AddCheckBox(this, layout, "CheckBoxAllowAnimation", tr("Allow animation"));
    FCheckBoxAllowGlowing = AddCheckBox(this, layout, "CheckBoxAllowGlowing", tr("Allow glowing"));
    FCheckBoxAllowOuterEffects = AddCheckBox(this, layout, "CheckBoxAllowOuterEffects", tr("Allow outer effects"));
    FCheckBoxBlendOnMove = AddCheckBox(this, layout, "CheckBoxBlendOnMove", tr(" Blend on move"));
    AddStoredOnlyNote(this, layout,
        { FCheckBoxAllowAeroBluring, FCheckBoxAllowAnimation, FCheckBoxAllowGlowing, FCheckBoxAllowOuterEffects,
            FCheckBoxBlendOnMove });
    layout->addStretch(1);
    // The one box on this page that writes at the click. The other four wait for PutData, which is
    // why a single saved value is enough for CancelData.
    connect(FCheckBoxBlendOnMove, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (!FUpdating)
            SkinManager()->Stored.BlendOnMoving = AChecked;
    });
    FSavedBlendOnMoving = SkinManager()->Stored.BlendOnMoving;
    Translate();
    Init();
}

void TOptionsSkinEffectsFrame::GetData()
{
    FUpdating = true;
    // A reference, not a copy, to the manager's own values. Animation alone is read from the
    // options container instead.
    const TSkinStoredValues& stored = SkinManager()->Stored;
    FCheckBoxAllowAeroBluring->setChecked(stored.AllowAeroBluring);
    FCheckBoxAllowAnimation->setChecked(OptionsContainer()->SkinAllowAnimation());
    FCheckBoxAllowGlowing->setChecked(stored.AllowGlowing);
    FCheckBoxAllowOuterEffects->setChecked(stored.AllowOuterEffects);
    FCheckBoxBlendOnMove->setChecked(stored.BlendOnMoving);
    FUpdating = false;
}

void TOptionsSkinEffectsFrame::PutData()
{
    // The animation choice goes to two places: the option, from which GetData reads it, and the
    // manager, through SetSkinAnimations below. Dropping either would let the two drift apart.
    OptionsContainer()->SetSkinAllowAnimation(FCheckBoxAllowAnimation->isChecked());
    TSkinManager* skin = SkinManager();
    skin->Stored.AllowAeroBluring = FCheckBoxAllowAeroBluring->isChecked();
    SetSkinAnimations(skin, FCheckBoxAllowAnimation->isChecked());
    skin->Stored.AllowGlowing = FCheckBoxAllowGlowing->isChecked();
    skin->Stored.AllowOuterEffects = FCheckBoxAllowOuterEffects->isChecked();
    skin->Stored.BlendOnMoving = FCheckBoxBlendOnMove->isChecked();
}

void TOptionsSkinEffectsFrame::CancelData()
{
    SkinManager()->Stored.BlendOnMoving = FSavedBlendOnMoving;
}

// --- Font ----------------------------------------------------------------------------

TOptionsSkinFontFrame::TOptionsSkinFontFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsSkinFontFrame"));
    auto* layout = new QVBoxLayout(this);
    FRadioButtonDefault = new QRadioButton(tr("Default"), this);
    FRadioButtonDefault->setObjectName(QStringLiteral("RadioButtonDefault"));
    FRadioButtonFromSkin = new QRadioButton(tr("From skin"), this);
    FRadioButtonFromSkin->setObjectName(QStringLiteral("RadioButtonFromSkin"));
    FRadioButtonCustom = new QRadioButton(tr("Custom"), this);
    FRadioButtonCustom->setObjectName(QStringLiteral("RadioButtonCustom"));
    FFontComboBox = new QFontComboBox(this);
    FFontComboBox->setObjectName(QStringLiteral("FontComboBox"));
    for (QWidget* w : { static_cast<QWidget*>(FRadioButtonDefault), static_cast<QWidget*>(FRadioButtonFromSkin),
             static_cast<QWidget*>(FRadioButtonCustom), static_cast<QWidget*>(FFontComboBox) })
        layout->addWidget(w);
    layout->addStretch(1);
    const TSkinManager* skin = SkinManager();
    // Saved before the handlers are connected, so no live change can get into what CancelData
    // restores.
    FSavedMode = skin->FontMode;
    FSavedName = skin->FontName;
    // toggled would come twice for one choice, once from the button that loses its mark; clicked
    // comes once, and stays silent when GetData sets a button. UpdateControls opens or greys the
    // font list to suit the new choice.
    for (QRadioButton* radio : { FRadioButtonDefault, FRadioButtonFromSkin, FRadioButtonCustom })
        connect(radio, &QRadioButton::clicked, this, [this] {
            UpdateControls();
            UpdateFont();
        });
    // Unlike clicked, this signal also comes when code sets the font, as GetData does;
    // FInitializing stops UpdateFont in that case.
    connect(FFontComboBox, &QFontComboBox::currentFontChanged, this, [this] { UpdateFont(); });
    Translate();
    Init();
}

void TOptionsSkinFontFrame::GetData()
{
    FInitializing = true;
    const TSkinManager* skin = SkinManager();
    // With no stored family the font list keeps the font it already shows. Mode 1 is from the skin
    // and 2 is custom; any other number, such as 3, falls back to the default button.
    if (!skin->FontName.isEmpty())
        FFontComboBox->setCurrentFont(QFont(skin->FontName));
    (skin->FontMode == 1          ? FRadioButtonFromSkin
            : skin->FontMode == 2 ? FRadioButtonCustom
                                  : FRadioButtonDefault)
        ->setChecked(true);
    FInitializing = false;
}

void TOptionsSkinFontFrame::UpdateControls()
{
    FFontComboBox->setEnabled(FRadioButtonCustom->isChecked());
}

// Reads the page as a whole and not the control that changed, so the radio buttons, the font list
// and PutData can all share it.
void TOptionsSkinFontFrame::UpdateFont()
{
    if (FInitializing)
        return;
    TSkinManager* skin = SkinManager();
    // "From skin" gives 1, "Custom" gives 2 and neither gives 0, the same numbers GetData reads.
    skin->FontMode = FRadioButtonFromSkin->isChecked() ? 1 : FRadioButtonCustom->isChecked() ? 2 : 0;
    // The family is taken in custom mode only, so FontName outlives a switch to another mode and
    // GetData can show it again. The list's text can be edited and may be empty; the earlier
    // family then stands.
    if (skin->FontMode == 2 && !FFontComboBox->currentText().isEmpty())
        skin->FontName = FFontComboBox->currentFont().family();
    ApplySkinFont(*skin);
}

void TOptionsSkinFontFrame::PutData()
{
    // The choice is already live after a change by the user; this also covers an untouched page,
    // where a stored mode outside 0 to 2 is settled to 0.
    UpdateFont();
}

// Calls ApplySkinFont directly, because UpdateFont would read the controls and bring the abandoned
// choice back.
void TOptionsSkinFontFrame::CancelData()
{
    TSkinManager* skin = SkinManager();
    skin->FontMode = FSavedMode;
    skin->FontName = FSavedName;
    ApplySkinFont(*skin);
}

// --- Styles --------------------------------------------------------------------------

TOptionsSkinStylesFrame::TOptionsSkinStylesFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsSkinStylesFrame"));
    auto* layout = new QVBoxLayout(this);
    FCheckBoxUseCardGroupBoxStyle
        = AddCheckBox(this, layout, "CheckBoxUseCardGroupBoxStyle", tr("Use card group box style"));
    auto* form = new QFormLayout;
    FComboBoxArrowStyle = new QComboBox(this);
    FComboBoxArrowStyle->setObjectName(QStringLiteral("ComboBoxArrowStyle"));
    // The four drawn styles, each as its four arrows.
    FComboBoxArrowStyle->addItems({ LanguageDataModule()->GetConstant(QStringLiteral("Default")),
        QStringLiteral("\u2190 \u2191 \u2192 \u2193"), QStringLiteral("\u21E0 \u21E1 \u21E2 \u21E3"),
        QStringLiteral("\u25C0 \u25B2 \u25B6 \u25BC"), QStringLiteral("\u25C1 \u25B3 \u25B7 \u25BD") });
    form->addRow(tr("Arrow style"), FComboBoxArrowStyle);
    layout->addLayout(form);
    AddStoredOnlyNote(this, layout, { FComboBoxArrowStyle });
    layout->addStretch(1);
    // The saved style is a position in the list above, and the two conversion functions tie
    // positions to styles, so the items must keep their order. The index is set before the
    // connection below, so that showing the present style does not write it back.
    FSavedArrowIndex = ArrowStyleToIndex(SkinManager()->ArrowStyle);
    FComboBoxArrowStyle->setCurrentIndex(FSavedArrowIndex);
    // Acts at once and needs no updating flag, since GetData leaves this box alone.
    connect(FComboBoxArrowStyle, &QComboBox::currentIndexChanged, this,
        [](int AIndex) { SkinManager()->ArrowStyle = IndexToArrowStyle(AIndex); });
    Translate();
    Init();
}

void TOptionsSkinStylesFrame::GetData()
{
    FCheckBoxUseCardGroupBoxStyle->setChecked(OptionsContainer()->UseCardGroupBoxStyle());
}

// The arrow style is absent here because its handler has already written it to the manager.
void TOptionsSkinStylesFrame::PutData()
{
    OptionsContainer()->SetUseCardGroupBoxStyle(FCheckBoxUseCardGroupBoxStyle->isChecked());
}

// Only the arrow style has to go back; the group box option changes in PutData alone.
void TOptionsSkinStylesFrame::CancelData()
{
    SkinManager()->ArrowStyle = IndexToArrowStyle(FSavedArrowIndex);
}
