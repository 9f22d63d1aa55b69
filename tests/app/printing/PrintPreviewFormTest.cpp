/*
 * Drives the print preview window through its actions and compares the print engine, the preview,
 * the status texts and the stored settings afterwards. The fixture points the settings at a
 * temporary folder, builds the window and fills it with text for three pages. Actions are
 * triggered directly, and their effect is read back from the engine or the preview as well as from
 * the controls, which have to agree.
 */
#include "app/printing/PrintPreviewForm.h"
#include "app/foundation/FileUtils.h"
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintPreview.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrintPreviewFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The parameters are global, so they are saved here and changed before the form is built,
        // because a new form takes its size from the settings file.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        Form = std::make_unique<TPrintPreviewForm>();
        TInkoryPrint* engine = Form->EditorPrint();
        engine->SetTitle(QStringLiteral("notes.txt"));
        engine->SetLines({ QString() });
        // The count itself is not used; the call stands before the margins and the line height are
        // read to work out how many lines fill a page.
        engine->GetPageCount();
        const int rows = (engine->Margins()->PixelBottom() - engine->Margins()->PixelTop()) / engine->LineHeight();
        QStringList lines;
        // Two full pages and one line more give three pages: with 50 rows to a page, 101 lines
        // fill 50, 50 and 1. The page texts in the tests rely on this.
        for (int i = 0; i < 2 * rows + 1; ++i)
            lines << QStringLiteral("text %1").arg(i);
        engine->SetLines(lines);
        Form->show();
    }
    void TearDown() override
    {
        // The form goes while the parameters still point at the temporary folder; restoring them
        // first would let a late write reach other settings.
        Form.reset();
        AppParams = FSaved;
    }

    QString Settings() const
    {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        QFile file(filename);
        // A file that cannot be opened reads as empty text, so the checks on its content fail
        // instead of the helper.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
    std::unique_ptr<TPrintPreviewForm> Form;
};

TEST_F(PrintPreviewFormTest, ShowsTheFirstPageAtFullSizeWithTheTitle)
{
    EXPECT_EQ(Form->PrintPreview()->PageNumber(), 1);
    EXPECT_EQ(Form->PrintPreview()->ScaleMode(), pscUserScaled);
    EXPECT_EQ(Form->PrintPreview()->ScalePercent(), 100);
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - notes.txt")));
    EXPECT_EQ(Form->StatusPage->text(), QStringLiteral("Page: 1 of 3"));
    EXPECT_EQ(Form->StatusZoom->text(), QStringLiteral("100%"));
    EXPECT_FALSE(Form->ActionFirst->isEnabled());
    EXPECT_TRUE(Form->ActionLast->isEnabled());
}

TEST_F(PrintPreviewFormTest, NavigationUpdatesTheStatusTextAndTheActions)
{
    Form->ActionNext->trigger();
    EXPECT_EQ(Form->StatusPage->text(), QStringLiteral("Page: 2 of 3"));
    Form->ActionLast->trigger();
    EXPECT_EQ(Form->StatusPage->text(), QStringLiteral("Page: 3 of 3"));
    EXPECT_FALSE(Form->ActionNext->isEnabled());
    EXPECT_TRUE(Form->ActionPrevious->isEnabled());
    Form->ActionFirst->trigger();
    EXPECT_EQ(Form->PrintPreview()->PageNumber(), 1);
}

TEST_F(PrintPreviewFormTest, ZoomStepsStopAtTheirLimitsAndMoveTheTrackBar)
{
    TInkoryPrintPreview* preview = Form->PrintPreview();
    // Steps are 25 wide but end at the limits: 40 goes down to 25, not 15, and 390 goes up to 400,
    // not 415. Zooming in from whole page mode leads to 100, not to 325.
    const struct {
        TInkoryPreviewScale Mode;
        int Percent;
        bool In;
        int Expected;
    } cases[] = {
        { pscUserScaled, 40, false, 25 },
        { pscUserScaled, 390, true, 400 },
        { pscUserScaled, 100, true, 125 },
        { pscUserScaled, 100, false, 75 },
        { pscWholePage, 300, true, 100 },
    };
    for (const auto& c : cases) {
        preview->SetScalePercent(c.Percent);
        // The mode is set after the percentage, so the whole page row really starts in that mode
        // even if setting a percentage changes it.
        preview->SetScaleMode(c.Mode);
        (c.In ? Form->ActionZoomIn : Form->ActionZoomOut)->trigger();
        EXPECT_EQ(preview->ScalePercent(), c.Expected) << c.Percent;
        EXPECT_EQ(preview->ScaleMode(), pscUserScaled);
        EXPECT_EQ(Form->TrackBarZoom->value(), c.Expected);
        EXPECT_EQ(Form->StatusZoom->text(), QStringLiteral("%1%").arg(c.Expected));
    }
    Form->TrackBarZoom->setValue(175);
    EXPECT_EQ(preview->ScalePercent(), 175);
    // The index counts from 0, so this is the second menu entry; an entry added above it would
    // break the check.
    Form->PopupMenuZoom->actions().at(1)->trigger();
    EXPECT_EQ(preview->ScalePercent(), 50);
}

TEST_F(PrintPreviewFormTest, HighlightOffTurnsColorsOffAndDisablesThem)
{
    TInkoryPrint* engine = Form->EditorPrint();
    // Colors start switched off, while highlighting and word wrap start switched on, so one
    // trigger turns colors on and the others off.
    Form->ActionColors->trigger();
    EXPECT_TRUE(engine->Colors());
    EXPECT_TRUE(Form->ActionColors->isChecked());
    Form->ActionHighlight->trigger();
    EXPECT_FALSE(engine->Highlight());
    EXPECT_FALSE(engine->Colors());
    EXPECT_FALSE(Form->ActionColors->isChecked());
    EXPECT_FALSE(Form->ActionColors->isEnabled());

    Form->ActionLineNumbers->trigger();
    EXPECT_TRUE(engine->LineNumbers());
    EXPECT_TRUE(engine->LineNumbersInMargin());
    Form->ActionWordWrap->trigger();
    EXPECT_FALSE(engine->Wrap());
    EXPECT_FALSE(Form->ActionWordWrap->isChecked());
}

TEST_F(PrintPreviewFormTest, ClosingStoresTheNormalPlaceOnly)
{
    Form->resize(1000, 600);
    Form->close();
    const QString stored = Settings();
    EXPECT_TRUE(stored.contains(QStringLiteral("[PrintPreviewFormSize]"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Width=1000")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Height=600")));
    EXPECT_TRUE(stored.contains(QStringLiteral("[PrintPreviewFormPosition]")));

    Form = std::make_unique<TPrintPreviewForm>();
    EXPECT_EQ(Form->size(), QSize(1000, 600));
    Form->show();
    Form->resize(1100, 700);
    // Closing a maximized window must leave the stored size alone: the file still has to hold the
    // width 1000 from the first close, not 1100 or the width of the screen.
    Form->setWindowState(Qt::WindowMaximized);
    Form->close();
    EXPECT_TRUE(Settings().contains(QStringLiteral("Width=1000")));
}

} // namespace
