/*
 * Opens images in editor tabs and checks the info label, the zoom controls, fitting and rotation.
 * The zoom lives in several places at once: the view's scale as a factor, and the slider and zoom
 * box as percentages, so 2.1 matches 210 and "210%". The tests change one of them, or call an
 * editor command, and check that the others follow. Tabs without an image and files that cannot be
 * decoded are covered too, as is the size text, which needs no editor.
 */
#include "tests/app/documents/DocumentsFixture.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include "app/documents/ImageScale.h"
#include "app/documents/ImageView.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

class TEditorImagePageTest : public TDocumentsTest {
protected:
    // Writes a real PNG into the test folder, so opening it goes through the normal image loading.
    QString Png(const QString& AName, QSize ASize)
    {
        QImage image(ASize, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = Dir.filePath(AName);
        image.save(path, "PNG");
        return path;
    }
    // Null when there is no active page or the page has no image view, so one ASSERT in the caller
    // covers both.
    TsTabSheet* OpenImage(const QString& APath)
    {
        Editor->Open(APath);
        TsTabSheet* page = Editor->GetActivePage();
        return page && page->FImage32 ? page : nullptr;
    }
    static int Zoom(TsTabSheet* APage) { return APage->FImageViewTrackBarZoom->value(); }
};

// Values are cut, not rounded: 1048575 bytes are 1023.999 KB and show as 1023.99 KB, one byte
// short of 1 MB. Trailing zeros go, so 1536 bytes read 1.5 KB, and anything below 1024 stays in
// bytes.
TEST(TImageInfoTextTest, SizesAreCutToTwoDecimalsInTheirUnit)
{
    const QString units[4] = { "bytes", "KB", "MB", "GB" };
    const struct {
        qint64 Size;
        const char* Expected;
    } cases[] = { { 2048, "640 x 480  2 KB" }, { 1536, "640 x 480  1.5 KB" }, { 1000, "640 x 480  1000 bytes" },
        { 1572864, "640 x 480  1.5 MB" }, { 1048576, "640 x 480  1 MB" }, { 1048575, "640 x 480  1023.99 KB" },
        { 3221225472LL, "640 x 480  3 GB" } };
    QLocale::setDefault(QLocale::c());
    // The system's decimal sign is turned into a dot first, so the expected texts hold on any
    // machine.
    for (const auto& c : cases)
        EXPECT_EQ(
            ImageInfoText(QSize(640, 480), c.Size, units).replace(QLocale::system().decimalPoint(), "."), c.Expected)
            << c.Size;
}

TEST_F(TEditorImagePageTest, AnImageOpensWithItsControlBarAndFileLabel)
{
    // The options are set before the file opens, because the new view takes its filter from them.
    OptionsContainer()->SetImageViewResampler("Kernel");
    OptionsContainer()->SetImageViewKernel("Lanczos");
    TsTabSheet* page = OpenImage(Png("pic.png", QSize(64, 48)));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FImage32->Bitmap().size(), QSize(64, 48));
    EXPECT_EQ(page->FImage32->Filter(), (TImageFilter { TImageResampler::Kernel, TImageKernel::Lanczos }));
    EXPECT_TRUE(page->FImageViewLabelInfo->text().startsWith("64 x 48  "))
        << page->FImageViewLabelInfo->text().toStdString();
    EXPECT_EQ(page->FImageViewComboBoxZoom->count(), 12);
    EXPECT_EQ(page->FImageViewComboBoxZoom->itemText(0), "800%");
    // Four characters are just enough for the largest entry, "800%".
    EXPECT_EQ(page->FImageViewComboBoxZoom->lineEdit()->maxLength(), 4);
    EXPECT_EQ(Editor->ActivePageFilename(), page->FBitmap32Filename);
}

TEST_F(TEditorImagePageTest, ZoomBoxTrackBarAndCommandsStayBetweenTenAndEightHundredPercent)
{
    TsTabSheet* page = OpenImage(Png("pic.png", QSize(40, 30)));
    ASSERT_NE(page, nullptr);
    // 1000 is above the limit, so view, box and slider must all settle on 800 percent.
    page->FImageViewComboBoxZoom->setEditText("1000");
    Editor->ApplyImageZoomText();
    EXPECT_DOUBLE_EQ(page->FImage32->Scale(), 8.0);
    EXPECT_EQ(page->FImageViewComboBoxZoom->currentText(), "800%");
    EXPECT_EQ(Zoom(page), 800);
    page->FImageViewComboBoxZoom->setEditText("155");
    Editor->ApplyImageZoomText();
    // The step is not the same everywhere: zooming in goes from 155 to 160, while zooming out
    // below goes from 210 to 185.
    Editor->ImageViewZoomIn();
    EXPECT_EQ(Zoom(page), 160);
    page->FImageViewTrackBarZoom->setValue(210); // the slider moves the zoom
    EXPECT_DOUBLE_EQ(page->FImage32->Scale(), 2.1);
    Editor->ImageViewZoomOut();
    EXPECT_EQ(Zoom(page), 185);
    EXPECT_EQ(page->FImageViewComboBoxZoom->currentText(), "185%");
    page->FImageViewComboBoxZoom->setEditText("abc"); // not a number: the zoom stays
    Editor->ApplyImageZoomText();
    EXPECT_EQ(Zoom(page), 185);
    // Forty steps are more than the way down from 185 needs, so the extra ones must stop at 10.
    for (int i = 0; i < 40; ++i)
        Editor->ImageViewZoomOut();
    EXPECT_EQ(Zoom(page), 10);
}

TEST_F(TEditorImagePageTest, ALargeImageIsFittedOnceAndRotationRefits)
{
    // The window is shown so that the view gets a real size, which fitting depends on.
    Window.show();
    TsTabSheet* page = OpenImage(Png("wide.png", QSize(4000, 1000)));
    ASSERT_NE(page, nullptr);
    TImageView* view = page->FImage32;
    // The first fit does not have to be finished when Open returns, so the test waits until Tag is
    // 0 before it reads the scale.
    ASSERT_TRUE(WaitFor([view] { return view->Tag == 0; }));
    EXPECT_LT(view->Scale(), 1.0); // fitted, so nothing spills over
    EXPECT_LE(std::lround(4000 * view->Scale()), view->width());
    EXPECT_LE(std::lround(1000 * view->Scale()), view->height());
    Editor->SetImageScale(page, 50);
    view->resize(view->width() - 10, view->height()); // later resizes only centre it
    EXPECT_DOUBLE_EQ(view->Scale(), 0.5);
    // At 50 percent the picture is 2000 wide. In a narrower view the offset is negative, and floor
    // keeps rounding downwards there, where a cast to int would round towards zero.
    EXPECT_EQ(view->Offset().x(), std::floor((view->width() - 2000) / 2.0));
    Editor->ImageViewRotateClockwise();
    EXPECT_EQ(view->Bitmap().size(), QSize(1000, 4000));
    // Rotation swaps width and height, so the 50 percent set by hand gives way to a new fit.
    EXPECT_DOUBLE_EQ(view->Scale(), FitImageScale(QSize(1000, 4000), view->size()));
    for (int i = 0; i < 3; ++i)
        Editor->ImageViewRotateCounterClockwise();
    EXPECT_EQ(view->Bitmap().size(), QSize(4000, 1000)); // four turns back where it started
    // Moves the scale away from the fitted value, so the fit command has something to change.
    Editor->SetImageScale(page, 300);
    Editor->ImageViewZoomToFit();
    EXPECT_DOUBLE_EQ(view->Scale(), FitImageScale(QSize(4000, 1000), view->size()));
    EXPECT_FALSE(view->ScaledImage().isNull());
}

TEST_F(TEditorImagePageTest, ImageCommandsDoNothingOnATextTab)
{
    Editor->Open(File("a.txt", "text"));
    Editor->ImageViewZoomIn();
    Editor->ImageViewRotateClockwise();
    Editor->ImageViewZoomToFit();
    Editor->ApplyImageZoomText();
    EXPECT_EQ(Editor->GetImageView(), nullptr);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TEditorImagePageTest, AnUnreadableImageShowsOneErrorAndAnEmptyView)
{
    // The page and its view exist even though decoding fails, so OpenImage does not return null
    // here.
    TsTabSheet* page = OpenImage(File("broken.png", "not an image"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(page->FImage32->Bitmap().isNull());
}

} // namespace
