// What a skin shows in the main window: disabled commands look disabled in every
// built-in skin, and a switch of skins at run time restyles every element at once.
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/clickrow/ClickrowItem.h"
#include "app/foundation/forms/Skin.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/TitleBar.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

class MainFormSkinLookTest : public TMainFormShownTest {
protected:
    void SetUp() override
    {
        TMainFormShownTest::SetUp();
        AppParams.SkinActive = true;
    }
    void TearDown() override
    {
        SkinManager()->SetSkinName(TSkinManager::DefaultSkinName());
        SkinManager()->SetActive(false);
        SkinManager()->Apply();
        TMainFormShownTest::TearDown();
    }

    static QString IniFilename()
    {
        QString path;
        GetDataFilename(dfIni, QString(), path);
        return path;
    }

    static TClickrowControl* EditButton(TMainForm& AForm, const char* AName)
    {
        TClickrow* bar = AForm.Bars()->MenuBarPage(QStringLiteral("TabSheetEdit"));
        AForm.Bars()->PageControlMenuBar()->setCurrentWidget(bar->parentWidget());
        QApplication::processEvents();
        for (int i = 0; i < bar->Items().Count(); ++i)
            if (bar->GetItem(i)->Name() == QLatin1String(AName))
                return bar->GetItem(i)->Button();
        return nullptr;
    }

    // How far a button's caption stands out from its background (a corner): the largest
    // difference of grey level. The tests' buttons show no images.
    static int CaptionContrast(QWidget* AButton)
    {
        const QImage image = AButton->grab().toImage();
        const int background = qGray(image.pixel(1, 1));
        int contrast = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                contrast = std::max(contrast, std::abs(qGray(image.pixel(x, y)) - background));
        return contrast;
    }
};

} // namespace

// A disabled command's caption stands out clearly less than an enabled one's, in every
// built-in skin (and can still be read): it must not look as if a click would run it.
TEST_F(MainFormSkinLookTest, DisabledButtonsLookDisabledInEveryBuiltInSkin)
{
    const QStringList skins = TSkinManager().SkinNames();
    ASSERT_EQ(skins.size(), 3);
    for (const QString& name : skins) {
        { // each skin as chosen at start, in a window of its own
            TIniFile ini(IniFilename());
            ini.WriteString(QStringLiteral("Options"), QStringLiteral("SelectedSkin"), name);
        }
        auto form = Make();
        ASSERT_EQ(SkinManager()->SkinName(), name);
        TClickrowControl* redo = EditButton(*form, "EditRedo");
        TClickrowControl* selectAll = EditButton(*form, "EditSelectAll");
        ASSERT_TRUE(redo && selectAll);
        ASSERT_FALSE(redo->isEnabled()); // nothing to redo in a new document
        ASSERT_TRUE(selectAll->isEnabled());
        const int disabled = CaptionContrast(redo);
        const int enabled = CaptionContrast(selectAll);
        EXPECT_LT(disabled, enabled * 7 / 10) << name.toStdString() << ": " << disabled << " " << enabled;
        EXPECT_GT(disabled, enabled * 3 / 10) << name.toStdString() << ": " << disabled << " " << enabled;
        form->FormDestroy();
    }
}

// Switching skins at run time, from the title bar's skin selector: the buttons, labels
// and tabs of the window take the new skin's colours at once.
TEST_F(MainFormSkinLookTest, ASkinSwitchRestylesEveryElementAtOnce)
{
    auto form = Make();
    ASSERT_EQ(SkinManager()->SkinName(), TSkinManager::DefaultSkinName());
    QComboBox* selector = form->TitleBar()->SkinSelector;
    const int light = selector->findText(QStringLiteral("Windows 11 light"));
    ASSERT_GE(light, 0);
    selector->setCurrentIndex(light);
    emit selector->activated(light);
    QApplication::processEvents();
    const QPalette skin = SkinManager()->Palette();
    ASSERT_EQ(QApplication::palette().color(QPalette::Window), skin.color(QPalette::Window));

    int checked = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!dynamic_cast<TClickrowControl*>(widget) && !qobject_cast<QLabel*>(widget)
            && !qobject_cast<QTabBar*>(widget) && !qobject_cast<QStatusBar*>(widget))
            continue;
        ++checked;
        for (QPalette::ColorRole role : { QPalette::Window, QPalette::WindowText, QPalette::ButtonText })
            EXPECT_EQ(widget->palette().color(QPalette::Active, role).name(), skin.color(QPalette::Active, role).name())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " role " << role;
    }
    EXPECT_GT(checked, 20);
    // What the status bar shows is drawn on the new window colour.
    QStatusBar* status = form->statusBar();
    EXPECT_EQ(status->grab().toImage().pixelColor(status->width() / 2, 2).name(), skin.color(QPalette::Window).name());
}
