/*
 * Provides the drop-down lists for provider and model and the dialog for the sampling options.
 * Popup asks the owner for the current value, fills the list from the subclass's Entries and
 * places it on the screen; choosing reports the entry's text and hides the list, and hideEvent
 * then tells the owner how it closed. The options dialog works on copies in its sliders and writes
 * them back only on OK.
 */
#include "app/dialogs/toolwindows/ChatPopups.h"

#include "app/foundation/options/OptionsContainer.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

TChatListPopup::TChatListPopup(QWidget* AParent)
    : QWidget(AParent, Qt::Popup | Qt::FramelessWindowHint)
{
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("VirtualDrawTree"));
    FList->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FList);
    connect(FList, &QListWidget::itemClicked, this, [this] { Choose(); });
    connect(FList, &QListWidget::itemActivated, this, [this] { Choose(); });
}

void TChatListPopup::Popup(QWidget* AAnchor)
{
    // Left over from the last closing if that was by Esc.
    FEscClose = false;
    // Stays empty without a handler, and then no entry is preselected unless one is empty itself.
    QString current;
    if (OnGetSelected)
        OnGetSelected(current);
    FList->clear();
    const QFontMetrics metrics(FList->font());
    const int rowHeight = metrics.height() + 4;
    int widest = 0;
    for (const QString& entry : Entries()) {
        auto* item = new QListWidgetItem(entry, FList);
        item->setSizeHint(QSize(metrics.horizontalAdvance(entry), rowHeight));
        widest = std::max(widest, metrics.horizontalAdvance(entry));
        if (entry == current)
            FList->setCurrentItem(item);
    }
    // Without an anchor the list opens at the mouse pointer.
    const QPoint below = AAnchor ? AAnchor->mapToGlobal(QPoint(0, AAnchor->height())) : QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(below);
    // The point may lie on no screen at all, so a plain size stands in.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    // A maximized window, or none, sets no limit of its own beyond the screen's height.
    const int parentHeight = window && !window->isMaximized() ? window->height() : available.height();
    // Never taller than the screen, however many entries there are.
    const int wanted = FList->count() * rowHeight + 2 * FList->frameWidth() + 2;
    // With rows of 20 and a frame of 1, 60 entries want 1204 pixels; a window 300 high allows 810
    // and a screen of 1040 more than that, so the list gets 810 and scrolls.
    const int height = std::min({ wanted, 27 * parentHeight / 10, available.height() });
    resize(std::min(widest + 80, available.width()), height);
    QPoint at = below;
    // QRect::right() is the last pixel inside, hence the 1: on a screen 1920 wide a list of 200
    // starts at 1720 at most. Capping the width above keeps this upper bound from falling below
    // the left edge, which std::clamp requires.
    at.setX(std::clamp(at.x(), available.left(), available.right() - width() + 1));
    // With no room below, the list ends at the anchor's top edge instead: an anchor at 870 and a
    // height of 300 put it at 570. It never starts above the screen.
    if (at.y() + height > available.bottom() + 1)
        at.setY(std::max(available.top(), (AAnchor ? AAnchor->mapToGlobal(QPoint(0, 0)).y() : at.y()) - height));
    move(at);
    show();
    // The arrow keys then move through the entries at once; keys the list does not use come up to
    // keyPressEvent.
    FList->setFocus();
}

// OnSelect runs before the list hides, and so before OnPopupClose. Without a current entry the
// list just closes.
void TChatListPopup::Choose()
{
    if (QListWidgetItem* item = FList->currentItem(); item && OnSelect)
        OnSelect(item->text());
    hide();
}

void TChatListPopup::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        // Has to be set before hide(), which runs hideEvent and reports the flag.
        FEscClose = true;
        hide();
        return;
    }
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

// Every way of closing passes here, a click outside the popup included; only Esc reports true.
void TChatListPopup::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    if (OnPopupClose)
        OnPopupClose(FEscClose);
}

// The entry's text is also the value that OnSelect hands to the owner, so changing a name here
// changes what the owner receives.
QStringList TPopupAIChatAPIDialog::Entries() const
{
    const TOptionsContainer* options = OptionsContainer();
    QStringList entries;
    if (!options->AIChatAPIKeyDeepSeek().isEmpty())
        entries << QStringLiteral("DeepSeek");
    if (!options->AIChatAPIKeyOpenAI().isEmpty())
        entries << QStringLiteral("OpenAI");
    if (!options->AIChatAPIKeyAIML().isEmpty())
        entries << QStringLiteral("AI/ML");
    return entries;
}

QStringList TPopupAIChatModelDialog::Entries() const
{
    QStringList models;
    OptionsContainer()->GetAIChatModelStrings(models);
    return models;
}

TPopupAIChatOptionsDialog::TPopupAIChatOptionsDialog(QWidget* AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("PopupAIChatOptionsDialog"));
    setWindowTitle(QStringLiteral("Options"));
    // AddSlider fetches this grid through layout(), so it must be in place before the first
    // slider.
    auto* layout = new QGridLayout(this);
    setLayout(layout);
    const TOptionsContainer* options = OptionsContainer();
    // Ranges are in tenths: -20 to 20 stands for -2.0 to 2.0, and 0 to 10 for 0.0 to 1.0.
    TrackBarPresencePenalty = AddSlider(QStringLiteral("PresencePenalty"), QStringLiteral("Presence penalty"), -20, 20,
        options->AIChatPresencePenalty());
    TrackBarFrequencyPenalty = AddSlider(QStringLiteral("FrequencyPenalty"), QStringLiteral("Frequency penalty"), -20,
        20, options->AIChatFrequencyPenalty());
    TrackBarTemperature
        = AddSlider(QStringLiteral("Temperature"), QStringLiteral("Temperature"), 0, 20, options->AIChatTemperature());
    TrackBarTopP
        = AddSlider(QStringLiteral("TopP"), QStringLiteral("Nucleus sampling (top_p)"), 0, 10, options->AIChatTopP());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Stored before the dialog closes, so the options are up to date when Execute returns.
        Store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, layout->rowCount(), 0, 1, 4);
}

// For example 7 becomes "0.7" and -20 becomes "-2.0".
QString TPopupAIChatOptionsDialog::ValueText(int APosition)
{
    return QString::number(APosition / 10.0, 'f', 1);
}

QSlider* TPopupAIChatOptionsDialog::AddSlider(
    const QString& AName, const QString& ACaption, int AMinimum, int AMaximum, int AValue)
{
    auto* layout = static_cast<QGridLayout*>(this->layout());
    // Each slider takes two new rows under the existing ones: caption and value, then the slider
    // between its limits.
    const int row = layout->rowCount();
    auto* label = new QLabel(ACaption, this);
    label->setObjectName(QStringLiteral("Label") + AName);
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("Label") + AName + QStringLiteral("Value"));
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("TrackBar") + AName);
    slider->setRange(AMinimum, AMaximum);
    slider->setValue(AValue);
    // The limits are shown as whole numbers, so a bound that is not a multiple of 10 would lose
    // its tenths.
    auto* minimum = new QLabel(QString::number(AMinimum / 10), this);
    auto* maximum = new QLabel(QString::number(AMaximum / 10), this);
    layout->addWidget(label, row, 0, 1, 3);
    layout->addWidget(value, row, 3, Qt::AlignRight);
    layout->addWidget(minimum, row + 1, 0);
    layout->addWidget(slider, row + 1, 1, 1, 2);
    layout->addWidget(maximum, row + 1, 3);
    // The signal is connected only afterwards, so the starting value has to be written by hand.
    value->setText(ValueText(AValue));
    connect(slider, &QSlider::valueChanged, value, [slider, value](int APosition) {
        value->setText(ValueText(APosition));
        // The tooltip follows a drag with the mouse; changes by keyboard update the label only.
        if (slider->isSliderDown())
            QToolTip::showText(QCursor::pos(), ValueText(APosition), slider);
    });
    return slider;
}

// The slider positions go back as they are, in tenths; the division by 10 happens when a request
// is built.
void TPopupAIChatOptionsDialog::Store()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetAIChatFrequencyPenalty(TrackBarFrequencyPenalty->value());
    options->SetAIChatPresencePenalty(TrackBarPresencePenalty->value());
    options->SetAIChatTemperature(TrackBarTemperature->value());
    options->SetAIChatTopP(TrackBarTopP->value());
}

// True only after OK; the sliders' values are lost with the dialog on Cancel.
bool TPopupAIChatOptionsDialog::Execute(QWidget* AParent)
{
    TPopupAIChatOptionsDialog dialog(AParent);
    return dialog.exec() == QDialog::Accepted;
}
