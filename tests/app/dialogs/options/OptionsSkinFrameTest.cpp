/*
 * Checks the options pages that change the application's look while they are open. A test shows a
 * page, works its controls, sets the result of FOwner and calls DestroyFrame(), which keeps the
 * changes after Accepted and undoes them after Rejected. The pages act on shared state:
 * SkinManager(), OptionsContainer() and the application's palette and font. The fixture therefore
 * starts from a fixed skin and puts the previous one back. The last test also tries
 * ApplyPageControlLook() on a bare tab widget.
 */
#include "app/dialogs/options/OptionsSkinFrame.h"
#include "app/dialogs/options/OptionsSkinHintsFrame.h"
#include "app/dialogs/options/OptionsSkinLiveFrames.h"
#include "app/dialogs/options/OptionsSkinPageControlsFrame.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/PageControlLook.h"
#include "app/foundation/forms/Skin.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

namespace {

// Gives each test the default skin, active and with zero offsets. Only the five values in
// FSkinBefore are saved and restored; other skin fields, such as Stored, FontMode and ArrowStyle,
// are up to the test that uses them.
class OptionsSkin : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        TSkinManager* skin = SkinManager();
        // Must be read before the lines below overwrite the values.
        FSkinBefore = { skin->Active(), skin->SkinName(), skin->HueOffset, skin->Saturation, skin->Brightness };
        skin->SetActive(true);
        skin->SetSkinName(TSkinManager::DefaultSkinName());
        skin->HueOffset = 0;
        skin->Saturation = 0;
        skin->Brightness = 0;
        // HueOffset, Saturation and Brightness are plain fields, so assigning them changes nothing
        // on screen; Apply() comes last to use them all.
        skin->Apply();
        // FMain owns the dialog and deletes it. A test's page is a local unique_ptr, so it is gone
        // before its owner.
        FOwner = new QDialog(&FMain);
    }
    void TearDown() override
    {
        TSkinManager* skin = SkinManager();
        skin->SetActive(FSkinBefore.Active);
        skin->SetSkinName(FSkinBefore.Name);
        skin->HueOffset = FSkinBefore.Hue;
        skin->Saturation = FSkinBefore.Saturation;
        skin->Brightness = FSkinBefore.Brightness;
        // Without this the restored values would be set but the palette of the last test would
        // stay for the next one.
        skin->Apply();
        DialogsFixture::TearDown();
    }
    std::unique_ptr<TOptionsSkinFrame> Open()
    {
        auto page = std::make_unique<TOptionsSkinFrame>(FOwner);
        page->ShowFrame(false);
        return page;
    }
    // Finds a child by class and object name; a control of another class gives null too. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value, so a missing name is
    // reported before the caller uses the pointer.
    template <class T> T* Control(QWidget* APage, const char* AName)
    {
        T* control = APage->findChild<T*>(QLatin1String(AName));
        EXPECT_NE(control, nullptr) << AName;
        return control;
    }

    // SetUp fills this by position, so the order of the fields must match the list there.
    struct {
        bool Active;
        QString Name;
        int Hue, Saturation, Brightness;
    } FSkinBefore;
    QWidget FMain;
    QDialog* FOwner;
};

} // namespace

TEST_F(OptionsSkin, ChangesShowAtOnceAndCancelPutsEveryOneBack)
{
    // Taken after SetUp applied the default skin, so it is the look Cancel has to bring back.
    const QPalette before = QApplication::palette();
    auto page = Open();
    Control<QSlider>(page.get(), "TrackBarHueOffset")->setValue(120);
    EXPECT_EQ(SkinManager()->HueOffset, 120);
    EXPECT_NE(QApplication::palette().color(QPalette::Highlight), before.color(QPalette::Highlight));
    Control<QSlider>(page.get(), "TrackBarSaturation")->setValue(-50);
    Control<QSlider>(page.get(), "TrackBarBrightness")->setValue(30);
    EXPECT_EQ(SkinManager()->Saturation, -50);
    EXPECT_EQ(SkinManager()->Brightness, 30);
    Control<QSlider>(page.get(), "TrackBarTransparency")->setValue(128);
    // The slider counts to 255, so 128 means an opacity of about 0.502. The tolerance of 0.01 is
    // wider than one slider step, 1/255 or about 0.004.
    EXPECT_NEAR(FMain.windowOpacity(), 128 / 255.0, 0.01);
    EXPECT_NEAR(FOwner->windowOpacity(), 128 / 255.0, 0.01);
    auto* skins = Control<QComboBox>(page.get(), "SkinSelector");
    // With a single skin there is nothing to switch to. Otherwise index 0 goes to 1 and any other
    // to 0, so the selection really changes.
    if (skins->count() > 1) {
        skins->setCurrentIndex(skins->currentIndex() == 0 ? 1 : 0);
        EXPECT_EQ(SkinManager()->SkinName(), skins->currentText());
    }
    // SetUp made the skin active, so one click turns it off, and the sliders that depend on it are
    // disabled.
    Control<QCheckBox>(page.get(), "CheckBoxActive")->click();
    EXPECT_FALSE(SkinManager()->Active());
    EXPECT_FALSE(Control<QSlider>(page.get(), "TrackBarHueOffset")->isEnabled());

    // The dialog is never run; setting its result by hand is how the page learns that it was
    // cancelled. It must be set before DestroyFrame().
    FOwner->setResult(QDialog::Rejected);
    page->DestroyFrame();
    EXPECT_TRUE(SkinManager()->Active());
    EXPECT_EQ(SkinManager()->SkinName(), TSkinManager::DefaultSkinName());
    EXPECT_EQ(SkinManager()->HueOffset, 0);
    EXPECT_EQ(SkinManager()->Saturation, 0);
    EXPECT_EQ(SkinManager()->Brightness, 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), before.color(QPalette::Highlight));
    EXPECT_DOUBLE_EQ(FMain.windowOpacity(), 1.0);
    // Moving the slider changed only the windows: the option still holds 255, which matches the
    // restored opacity of 1.0.
    EXPECT_EQ(OptionsContainer()->AlphaBlendValue(), 255);
}

TEST_F(OptionsSkin, OKStoresTransparencyActiveAndTheStoredBorderValues)
{
    auto page = Open();
    Control<QSlider>(page.get(), "TrackBarTransparency")->setValue(200);
    Control<QCheckBox>(page.get(), "CheckBoxExtendedBorders")->click();
    // The mode box can be used only once extended borders are on, so the order of these clicks
    // matters.
    EXPECT_TRUE(Control<QCheckBox>(page.get(), "CheckBoxExtendedBordersModeFull")->isEnabled());
    Control<QCheckBox>(page.get(), "CheckBoxExtendedBordersModeFull")->click();
    FOwner->setResult(QDialog::Accepted);
    page->DestroyFrame();
    EXPECT_EQ(OptionsContainer()->AlphaBlendValue(), 200);
    EXPECT_TRUE(OptionsContainer()->EnableSkinEngine());
    EXPECT_TRUE(SkinManager()->Stored.ExtendedBorders);
    // The ticked full-mode box is stored as mode 1.
    EXPECT_EQ(SkinManager()->Stored.ExtendedBordersMode, 1);
    // Stored lives in the shared manager and is not part of FSkinBefore, so it is reset here for
    // the tests that follow.
    SkinManager()->Stored = {};
}

TEST_F(OptionsSkin, DownloadOpensTheAddressOfTheSetting)
{
    auto page = Open();
    QUrl opened;
    // Replaces the page's way of opening an address, so that no browser starts and the test can
    // see what was asked for.
    page->OpenUrl = [&](const QUrl& AUrl) {
        opened = AUrl;
        return true;
    };
    // Set after the page was opened: the address must be read at the click, not when the page is
    // shown.
    OptionsContainer()->SetSkinDownloadAddress(QStringLiteral("https://example.org/skins.zip"));
    Control<QPushButton>(page.get(), "ButtonDownloadAllSkins")->click();
    EXPECT_EQ(opened, QUrl(QStringLiteral("https://example.org/skins.zip")));
}

TEST_F(OptionsSkin, FontModeArrowStyleAndBlendOnMoveActAtOnceAndCancelRestoresThem)
{
    TSkinManager* skin = SkinManager();
    // These have to be in place before the pages are shown, since they are the values Cancel is
    // expected to restore.
    skin->FontMode = 0;
    skin->ArrowStyle = TacArrowsStyle::arsDefault;
    skin->Stored.BlendOnMoving = false;
    const QFont before = QApplication::font();
    auto font = std::make_unique<TOptionsSkinFontFrame>(FOwner);
    auto styles = std::make_unique<TOptionsSkinStylesFrame>(FOwner);
    auto effects = std::make_unique<TOptionsSkinEffectsFrame>(FOwner);
    // The casts give the list one common element type; the three unique_ptr classes differ.
    for (TMyOptionsBaseFrame* page : { static_cast<TMyOptionsBaseFrame*>(font.get()),
             static_cast<TMyOptionsBaseFrame*>(styles.get()), static_cast<TMyOptionsBaseFrame*>(effects.get()) })
        page->ShowFrame(false);

    auto* families = Control<QFontComboBox>(font.get(), "FontComboBox");
    EXPECT_FALSE(families->isEnabled());
    Control<QRadioButton>(font.get(), "RadioButtonCustom")->click();
    EXPECT_TRUE(families->isEnabled());
    // Picks a family other than the current one, so that the font really changes.
    const QString other = families->itemText(families->currentIndex() == 0 ? 1 : 0);
    families->setCurrentFont(QFont(other));
    EXPECT_EQ(skin->FontMode, 2);
    // Compared with what the box reports, not with the requested name, because the box settles
    // which family is current.
    EXPECT_EQ(QApplication::font().family(), families->currentFont().family());
    Control<QComboBox>(styles.get(), "ComboBoxArrowStyle")->setCurrentIndex(3);
    EXPECT_EQ(ArrowStyleToIndex(skin->ArrowStyle), 3);
    Control<QCheckBox>(effects.get(), "CheckBoxBlendOnMove")->click();
    EXPECT_TRUE(skin->Stored.BlendOnMoving);

    // One owner's result serves all three pages, and each undoes its own part.
    FOwner->setResult(QDialog::Rejected);
    for (TMyOptionsBaseFrame* page : { static_cast<TMyOptionsBaseFrame*>(font.get()),
             static_cast<TMyOptionsBaseFrame*>(styles.get()), static_cast<TMyOptionsBaseFrame*>(effects.get()) })
        page->DestroyFrame();
    EXPECT_EQ(skin->FontMode, 0);
    EXPECT_EQ(QApplication::font(), before);
    EXPECT_EQ(skin->ArrowStyle, TacArrowsStyle::arsDefault);
    EXPECT_FALSE(skin->Stored.BlendOnMoving);
}

TEST_F(OptionsSkin, HintStyleKeepsAnUnknownTemplateAndStoresTheIntervals)
{
    // A name that is not among the page's styles. The page must show it and store it again on OK
    // instead of falling back to a listed one.
    OptionsContainer()->SetHintTemplate(QStringLiteral("Purple haze"));
    auto page = std::make_unique<TOptionsSkinHintsFrame>(FOwner);
    page->ShowFrame(false);
    auto* style = Control<QComboBox>(page.get(), "ComboBoxStyle");
    EXPECT_EQ(style->currentText(), QStringLiteral("Purple haze"));
    Control<QSpinBox>(page.get(), "SpinEditShowInterval")->setValue(250);
    page->ShowHintExample(); // with the page's settings, before OK
    FOwner->setResult(QDialog::Accepted);
    page->DestroyFrame();
    EXPECT_EQ(OptionsContainer()->HintTemplate(), QStringLiteral("Purple haze"));
    EXPECT_EQ(OptionsContainer()->HintShowInterval(), 250);

    // The owner's result is still Accepted from above, so this second page also stores its choice:
    // item 0, "None".
    page = std::make_unique<TOptionsSkinHintsFrame>(FOwner);
    page->ShowFrame(false);
    Control<QComboBox>(page.get(), "ComboBoxStyle")->setCurrentIndex(0);
    page->DestroyFrame();
    EXPECT_EQ(OptionsContainer()->HintTemplate(), QStringLiteral("None"));
}

// Each list stands for two options: index 0 is neither, 1 is highlight, 2 is simple alone. OK
// writes the pair back from the index, so Files, which starts with both set, ends as highlight
// only.
TEST_F(OptionsSkin, PageControlListsEditTheirOptionPairs)
{
    TOptionsContainer* o = OptionsContainer();
    o->SetHighlightActiveTabFiles(true);
    o->SetSimplePageControlFiles(true); // both: shown as "Highlight"
    o->SetHighlightActiveTabOutput(false);
    o->SetSimplePageControlOutput(true);
    auto page = std::make_unique<TOptionsSkinPageControlsFrame>(FOwner);
    page->ShowFrame(false);
    EXPECT_EQ(Control<QComboBox>(page.get(), "ComboBoxFiles")->currentIndex(), 1);
    EXPECT_EQ(Control<QComboBox>(page.get(), "ComboBoxOutput")->currentIndex(), 2);
    EXPECT_EQ(Control<QComboBox>(page.get(), "ComboBoxMenuBar")->currentIndex(), 0);
    EXPECT_FALSE(Control<QWidget>(page.get(), "ColorComboBoxBackground")->isEnabled());
    // The box starts ticked, so this click clears it and frees the colour boxes.
    Control<QCheckBox>(page.get(), "CheckBoxUseSkinColors")->click();
    EXPECT_TRUE(Control<QWidget>(page.get(), "ColorComboBoxBackground")->isEnabled());
    Control<QComboBox>(page.get(), "ComboBoxMenuBar")->setCurrentIndex(2);
    FOwner->setResult(QDialog::Accepted);
    page->DestroyFrame();
    EXPECT_TRUE(o->HighlightActiveTabFiles());
    EXPECT_FALSE(o->SimplePageControlFiles());
    EXPECT_TRUE(o->SimplePageControlMenuBar());
    EXPECT_FALSE(o->HighlightActiveTabMenuBar());
    EXPECT_FALSE(o->HighlightActiveTabUseSkinColors());
    // The colour was never touched, so OK must store the name it had, not an empty or converted
    // value.
    EXPECT_EQ(o->HighlightActiveTabBackgroundColor(), QStringLiteral("clHighlight"));

    QTabWidget tabs;
    ApplyPageControlLook(&tabs, true, false);
    EXPECT_EQ(tabs.tabBar()->property("skinSection").toString(), QStringLiteral("HLTAB"));
    // The same widget is used again to show that the simple look also removes the section name the
    // highlight look had set.
    ApplyPageControlLook(&tabs, false, true);
    EXPECT_TRUE(tabs.tabBar()->property("skinSection").toString().isEmpty());
    EXPECT_TRUE(tabs.documentMode());
}
