/*
 * Asks whether to replace a match, and returns the answer as one of the mr codes. ClassShowModal()
 * builds the dialog on the stack, sets the question and runs it; each button ends it with its own
 * code. The position is restored when the dialog is first shown and stored when it is destroyed,
 * with FPlaced linking the two.
 */
#include "app/foundation/dialogs/ConfirmReplaceDialog.h"

#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString SettingsName = QStringLiteral("ConfirmReplace");
}

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* AOwner)
    : TBaseDialog(nullptr) // a window of its own, whatever the owner
    , FLabelConfirmation(new QLabel(this))
{
    Q_UNUSED(AOwner)
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(DialogText("ConfirmReplace", "Confirm Replace"));
    setModal(true);
    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    FLabelConfirmation->setObjectName(QStringLiteral("LabelConfirmation"));
    FLabelConfirmation->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(FLabelConfirmation, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Gives each button its result code through done(), which closes the dialog and makes exec()
    // return that code. The button is returned so that the caller can adjust it further.
    auto addButton = [this, buttons](const char* AName, const QString& ACaption, int AResult) {
        auto* button = new QPushButton(ACaption, this);
        button->setObjectName(QLatin1String(AName));
        connect(button, &QPushButton::clicked, this, [this, AResult] { done(AResult); });
        buttons->addWidget(button);
        return button;
    };
    // As the default button, Yes also answers to Enter.
    addButton("ButtonYes", DialogText("Yes", "&Yes"), mrYes)->setDefault(true);
    addButton("ButtonNo", DialogText("No", "&No"), mrNo);
    addButton("ButtonCancel", DialogText("Cancel", "Cancel"), mrCancel);
    addButton("ButtonYesToAll", DialogText("YesToAll", "Yes to &all"), mrYesToAll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    Translate();
    adjustSize(); // as large as its contents, not the base dialog's default
}

TConfirmReplaceDialog::~TConfirmReplaceDialog()
{
    // A dialog that was never shown has no position worth keeping; writing it would replace the
    // stored one.
    if (FPlaced)
        WriteDialogPosition(SettingsName, pos());
}

void TConfirmReplaceDialog::showEvent(QShowEvent* AEvent)
{
    TBaseDialog::showEvent(AEvent);
    // Only the first showing moves the window, so one that is hidden and shown again stays where
    // the user put it.
    if (!FPlaced) {
        FPlaced = true;
        SetFormPosition(this, ReadDialogPosition(SettingsName));
    }
}

int TConfirmReplaceDialog::ClassShowModal(QWidget* AOwner, const QString& AConfirmText)
{
    // Leaving this function destroys the dialog, and with that its position is saved, whichever
    // answer was given.
    TConfirmReplaceDialog dialog(AOwner);
    dialog.FLabelConfirmation->setText(AConfirmText);
    const int result = dialog.exec();
    // Esc and the title bar reject the dialog: that is Cancel.
    return result == QDialog::Rejected ? mrCancel : result;
}
