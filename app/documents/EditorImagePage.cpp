// The image page: its view, the control bar with zoom box, track bar and buttons, and
// the zoom and rotate commands of its tab.
#include "app/documents/Editor.h"
#include "app/documents/EditorOpenParams.h"
#include "app/documents/ImageScale.h"
#include "app/documents/ImageView.h"
#include "app/documents/TabSheet.h"
#include "app/documents/ViewerBarButtons.h"
#include "app/documents/ViewerCommandStates.h"
#include "app/documents/ZoomSteps.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Exception.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace {

// Only digits and Backspace reach the zoom box; the program writes the "%".
class TZoomBoxKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press before the line edit sees it; everything else goes on
    // to the base class.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(AEvent);
            const QString text = key->text();
            // Keys without text, such as the arrows, pass, and so does Backspace, whose text is a
            // control character. Of the printable keys only 0 to 9 get through: "5" is accepted,
            // while "a", a space and a typed "%" are dropped.
            if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0) >= u'0' && text.at(0) <= u'9'))
                return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }
};

// The largest zoom comes first. The ends, 800 and 10, match the range of the track bar and should
// change together with it.
const char* const ImageZoomList[]
    = { "800%", "700%", "600%", "500%", "400%", "300%", "200%", "100%", "75%", "50%", "25%", "10%" };

// Fits the image into its view: the smaller of both ratios, so neither side spills.
void ScaleImage(TsTabSheet* ATabSheet)
{
    // The image view must exist here; the callers check that before they call.
    TImageView* view = ATabSheet->FImage32;
    view->SetScale(FitImageScale(view->Bitmap().size(), view->size()));
}

// Centres the image and shows its zoom in the box and on the track bar.
void AlignImageViewControls(TsTabSheet* ATabSheet)
{
    // Every zoom, rotation and resize ends here, so this is the one place that brings the offset,
    // box, track bar and buttons in line with the view's scale.
    TImageView* view = ATabSheet->FImage32;
    if (!view || !ATabSheet->FImageViewComboBoxZoom)
        return;
    const QSize bitmap = view->Bitmap().size();
    // Tag 111 is set when the page is created and means that the view was not laid out yet. It is
    // kept until the view is visible and has a real size, because fitting to an empty view would
    // make no sense.
    if (view->Tag == 111 && view->isVisible() && view->width() > 0 && view->height() > 0) {
        view->Tag = 0; // only the first layout fits a too large image
        // One side being too large is enough: 1000 x 500 in a view of 800 x 600 is fitted, while
        // 400 x 300 keeps its scale.
        if (view->height() < bitmap.height() || view->width() < bitmap.width())
            ScaleImage(ATabSheet);
    }
    const double scale = view->Scale();
    // Half the free space goes on each side. A bitmap 1000 wide at scale 0.5 takes 500 of an 800
    // wide view and starts at 150; at scale 1 it starts at -100, so both edges are cut equally.
    // Rounding down keeps the offset on whole pixels.
    view->SetOffset(QPointF(std::floor((view->width() - std::lround(bitmap.width() * scale)) / 2.0),
        std::floor((view->height() - std::lround(bitmap.height() * scale)) / 2.0)));
    const int percent = int(std::lround(scale * 100));
    // Without the blockers, setting the track bar would call ImageZoomTrackBarChange, which would
    // set the scale again from the rounded percent: a fitted 0.333 would turn into 0.33. They last
    // until the end of the function.
    const QSignalBlocker blockBox(ATabSheet->FImageViewComboBoxZoom);
    const QSignalBlocker blockBar(ATabSheet->FImageViewTrackBarZoom);
    ATabSheet->FImageViewComboBoxZoom->setEditText(QString::number(percent) + u'%');
    // The slider holds values to its range of 10 to 800, so for a scale outside it the bar stops
    // at its end while the box shows the real percent.
    ATabSheet->FImageViewTrackBarZoom->setValue(percent);
    ShowViewerBarStates(ATabSheet); // zoom in and out grey out at the limits
}

} // namespace

// Sets the margins and height of a viewer's control bar and places it in the page: alignment 0
// puts it below the view, any other value above.
void TEditor::SetControlPanelLayout(QWidget* APanel, int AAlign)
{
    if (!APanel)
        return;
    const bool highlight = OptionsContainer()->HighlightActiveTabFiles();
    auto* row = qobject_cast<QBoxLayout*>(APanel->layout());
    const int padding = highlight ? 4 : 0;
    // The bar's 2-pixel gap to the view is on the view's side.
    if (row)
        row->setContentsMargins(padding, padding + (AAlign == 0 ? 2 : 0), padding, padding + (AAlign != 0 ? 2 : 0));
    const int height
        = (highlight ? 28 : 21) + (row ? row->contentsMargins().top() + row->contentsMargins().bottom() : 0);
    // The margins must be set before this, as both heights include them. With highlighting and
    // alignment 0 the base is 28 + 10 = 38, without it 21 + 2 = 23; a larger size hint wins, so
    // the controls are not cut off.
    APanel->setFixedHeight(std::max(height, row ? row->sizeHint().height() : 0));
    auto* content = qobject_cast<QBoxLayout*>(APanel->parentWidget() ? APanel->parentWidget()->layout() : nullptr);
    if (!content)
        return;
    // Taking the bar out first means that a repeated call moves it to the new side.
    content->removeWidget(APanel);
    if (AAlign == 0)
        content->addWidget(APanel);
    else
        content->insertWidget(0, APanel);
}

// Builds the view first and then the bar, storing in the tab the controls that later commands
// need. The buttons, box and track bar act on the active page at the time of use, not on the tab
// they were made for.
void TEditor::CreateImagePage(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    const TOptionsContainer* o = OptionsContainer();
    QWidget* content = ATabSheet->PanelContent();
    auto* view = new TImageView(content);
    view->setObjectName(QStringLiteral("Image32"));
    // Marks the view as waiting for its first layout; AlignImageViewControls clears the mark once
    // it can fit the image.
    view->Tag = 111;
    view->SetFilter(ImageFilterFromNames(o->ImageViewResampler(), o->ImageViewKernel()));
    content->layout()->addWidget(view);
    ATabSheet->FImage32 = view;
    if (!AParams.Filename.isEmpty()) {
        ATabSheet->FBitmap32Filename = AParams.Filename;
        try {
            view->LoadFromFile(AParams.Filename);
        } catch (const Exception& AError) {
            // A failed load is only reported: the page and its bar are still built, and the tab
            // keeps the file name.
            ShowError(AError.Message());
        }
    }

    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("ImageViewControlPanel"));
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(ViewerBarScaled(3));
    ATabSheet->FImageViewControlPanel = bar;

    auto* info = new QLabel(bar);
    info->setObjectName(QStringLiteral("ImageViewLabelInfo"));
    info->setContentsMargins(ViewerBarScaled(6), 0, 0, 0);
    const QFileInfo file(AParams.Filename);
    // Without an existing file the label stays empty, but it is still added so that the row keeps
    // its order.
    if (!AParams.Filename.isEmpty() && file.isFile()) {
        const QString units[4] = { LanguageConstant("Bytes", "bytes"), LanguageConstant("Kilobyte", "KB"),
            LanguageConstant("Megabyte", "MB"), LanguageConstant("Gigabyte", "GB") };
        info->setText(ImageInfoText(view->Bitmap().size(), file.size(), units));
    }
    ATabSheet->FImageViewLabelInfo = info;
    row->addWidget(info);
    row->addStretch(1);

    ATabSheet->FImageViewSpeedButtonZoomToFit
        = ViewerBarButton(bar, QStyle::SP_TitleBarNormalButton, QObject::tr("Zoom to fit"));
    QObject::connect(ATabSheet->FImageViewSpeedButtonZoomToFit, &QToolButton::clicked, &FSignalContext,
        [this] { ImageViewZoomToFit(); });
    row->addWidget(ATabSheet->FImageViewSpeedButtonZoomToFit);

    auto* box = new QComboBox(bar);
    box->setObjectName(QStringLiteral("ImageViewComboBoxZoom"));
    box->setEditable(true);
    // A typed zoom such as 137 is applied without being added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : ImageZoomList)
        box->addItem(QString::fromLatin1(item));
    // As many rows as the list has entries, so it opens without scrolling.
    box->setMaxVisibleItems(12);
    // Four characters are enough for the longest value, "800%".
    box->lineEdit()->setMaxLength(4);
    // The filter is a child of the combo box and is deleted along with it.
    box->lineEdit()->installEventFilter(new TZoomBoxKeys(box));
    box->setEditText(QStringLiteral("100%"));
    box->setFixedWidth(ViewerBarScaled(60));
    QObject::connect(box, &QComboBox::activated, &FSignalContext, [this] { ApplyImageZoomText(); });
    // Picking an entry fires the signal above, while typed text arrives here when Enter is pressed
    // or the field loses focus.
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, &FSignalContext, [this] { ApplyImageZoomText(); });
    ATabSheet->FImageViewComboBoxZoom = box;
    row->addWidget(box);

    ATabSheet->FImageViewSpeedButtonZoomOut = ViewerBarButton(bar, QStyle::SP_ArrowDown, QObject::tr("Zoom out"));
    QObject::connect(ATabSheet->FImageViewSpeedButtonZoomOut, &QToolButton::clicked, &FSignalContext,
        [this] { ImageViewZoomOut(); });
    row->addWidget(ATabSheet->FImageViewSpeedButtonZoomOut);

    auto* slider = new QSlider(Qt::Horizontal, bar);
    slider->setObjectName(QStringLiteral("ImageViewTrackBarZoom"));
    slider->setRange(10, 800);
    // The range and start value are set before the signal is connected. Otherwise building this
    // page would run ImageZoomTrackBarChange, which changes the active page, possibly another tab.
    slider->setValue(100);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setFixedWidth(ViewerBarScaled(170));
    // Dragging the track bar does not take the keyboard focus away from where it was.
    slider->setFocusPolicy(Qt::NoFocus);
    QObject::connect(slider, &QSlider::valueChanged, &FSignalContext, [this] { ImageZoomTrackBarChange(); });
    ATabSheet->FImageViewTrackBarZoom = slider;
    row->addWidget(slider);

    ATabSheet->FImageViewSpeedButtonZoomIn = ViewerBarButton(bar, QStyle::SP_ArrowUp, QObject::tr("Zoom in"));
    QObject::connect(
        ATabSheet->FImageViewSpeedButtonZoomIn, &QToolButton::clicked, &FSignalContext, [this] { ImageViewZoomIn(); });
    row->addWidget(ATabSheet->FImageViewSpeedButtonZoomIn);
    row->addStretch(1);

    auto* left = ViewerBarButton(bar, QStyle::SP_BrowserReload, QObject::tr("Rotate counter clockwise"));
    QObject::connect(left, &QToolButton::clicked, &FSignalContext, [this] { ImageViewRotateCounterClockwise(); });
    row->addWidget(left);
    auto* right = ViewerBarButton(bar, QStyle::SP_BrowserReload, QObject::tr("Rotate clockwise"));
    QObject::connect(right, &QToolButton::clicked, &FSignalContext, [this] { ImageViewRotateClockwise(); });
    row->addWidget(right);

    // Called only once the row is filled, because the bar's height depends on the size hint of its
    // contents.
    SetControlPanelLayout(bar, o->ImageViewControlPanelAlign());
    bar->setVisible(o->ImageViewControlPanelVisible());
    // Every resize centres the image again; the first one fits a too large image.
    QObject::connect(view, &TImageView::Resized, view, [ATabSheet] { AlignImageViewControls(ATabSheet); });
}

void TEditor::ApplyImageZoomText()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FImage32 || !page->FImageViewComboBoxZoom)
        return;
    QString text = page->FImageViewComboBoxZoom->currentText();
    // List entries carry the "%" and typed digits may not, so both "75%" and "75" become 75 and
    // then a scale of 0.75.
    text.remove(u'%');
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        AlignImageViewControls(page); // the box shows the zoom in force again
        return;
    }
    page->FImage32->SetScale(ValidateImageScale(value / 100.0));
    // Writes the scale in force back into the box, so the text shows the value after validation
    // and with its "%" again.
    AlignImageViewControls(page);
}

void TEditor::ImageZoomTrackBarChange()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FImage32 || !page->FImageViewTrackBarZoom)
        return;
    // Dividing by 100.0 keeps the fraction; an integer division would turn every zoom below 100
    // into 0.
    page->FImage32->SetScale(ValidateImageScale(page->FImageViewTrackBarZoom->value() / 100.0));
    AlignImageViewControls(page);
}

// Takes its tab as an argument and does not look up the active one. A tab without an image is
// ignored.
void TEditor::SetImageScale(TsTabSheet* ATabSheet, int APercent)
{
    if (!ATabSheet || !ATabSheet->FImage32)
        return;
    ATabSheet->FImage32->SetScale(ValidateImageScale(APercent / 100.0));
    AlignImageViewControls(ATabSheet);
}

void TEditor::ImageViewRotateClockwise()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FImage32)
        return;
    page->FImage32->Rotate(true);
    // A quarter turn swaps width and height, 1000 x 500 becoming 500 x 1000, so the old scale may
    // no longer suit the view. The image is fitted anew, which gives up a zoom the user had
    // chosen.
    ScaleImage(page);
    AlignImageViewControls(page);
}

void TEditor::ImageViewRotateCounterClockwise()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FImage32)
        return;
    page->FImage32->Rotate(false);
    ScaleImage(page);
    AlignImageViewControls(page);
}

void TEditor::ImageViewZoomToFit()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FImage32)
        return;
    ScaleImage(page);
    AlignImageViewControls(page);
}

void TEditor::ImageViewZoomIn()
{
    TsTabSheet* page = GetActivePage();
    // The step starts from the track bar's whole percent, not from the exact scale, so a fitted
    // 33.3% counts as 33. Without a track bar the command does nothing.
    if (page && page->FImage32 && page->FImageViewTrackBarZoom)
        SetImageScale(page, ImageZoomStep(page->FImageViewTrackBarZoom->value(), true));
}

void TEditor::ImageViewZoomOut()
{
    TsTabSheet* page = GetActivePage();
    if (page && page->FImage32 && page->FImageViewTrackBarZoom)
        SetImageScale(page, ImageZoomStep(page->FImageViewTrackBarZoom->value(), false));
}
