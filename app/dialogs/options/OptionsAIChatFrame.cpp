/*
 * Builds the AI chat page from a static table of rows and moves the service, its model and its key
 * by hand, because those rows carry no Key. GetData copies the stored values into the controls,
 * APIChange swaps model and key when another service is picked, and PutData hands the shown ones
 * back. The container takes and returns model and key for the service it holds at that moment, so
 * the order of the setter calls decides which service they belong to.
 */
#include "app/dialogs/options/OptionsAIChatFrame.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {

// These must equal the Name fields in Rows(), since the controls are looked up by them.
const QString APIBox = QStringLiteral("ComboBoxAPI");
const QString ModelBox = QStringLiteral("ComboBoxModel");
const QString KeyEdit = QStringLiteral("EditAPIKey");
const QString KeyLink = QStringLiteral("LinkLabelGetAPIKey");

} // namespace

const TOptionRows& TOptionsAIChatFrame::Rows()
{
    // The table is static because the constructor passes Rows() to the base class before this
    // object's own members exist. The sliders hold whole steps: with a Divisor of 10, the range
    // -20 to 20 stands for -2.0 to 2.0.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Save conversations", .Key = "AIChatSaveConversations" },
        { .Kind = orCheckBox, .Caption = u"Show in tab", .Key = "AIChatShowInTab" },
        // The service, its model and key move by hand (see APIChange).
        { .Kind = orComboText,
            .Name = "ComboBoxAPI",
            .Caption = u"API",
            .Items = FixedItems({ u"DeepSeek", u"OpenAI", u"AI/ML" }) },
        { .Kind = orComboEdit, .Name = "ComboBoxModel", .Caption = u"Model" },
        { .Kind = orLabel, .Name = "LinkLabelGetAPIKey" },
        { .Kind = orEdit, .Name = "EditAPIKey", .Caption = u"API key" },
        { .Kind = orTrackBar,
            .Caption = u"Presence penalty",
            .Key = "AIChatPresencePenalty",
            .Min = -20,
            .Max = 20,
            .Divisor = 10 },
        { .Kind = orTrackBar,
            .Caption = u"Frequency penalty",
            .Key = "AIChatFrequencyPenalty",
            .Min = -20,
            .Max = 20,
            .Divisor = 10 },
        { .Kind = orTrackBar,
            .Caption = u"Temperature",
            .Key = "AIChatTemperature",
            .Min = 0,
            .Max = 20,
            .Divisor = 10 },
        { .Kind = orTrackBar,
            .Caption = u"Nucleus sampling (top_p)",
            .Key = "AIChatTopP",
            .Min = 0,
            .Max = 10,
            .Divisor = 10 },
        { .Kind = orSpinEdit, .Caption = u"Max tokens for query", .Key = "AIChatMaxTokensForQuery" },
        { .Kind = orSpinEdit, .Caption = u"Max tokens of model", .Key = "AIChatMaxTokensOfModel" },
        { .Kind = orSpinEdit, .Caption = u"Connection timeout (ms)", .Key = "AIChatConnectionTimeout" },
        { .Kind = orSpinEdit, .Caption = u"Response timeout (ms)", .Key = "AIChatResponseTimeout" },
        { .Kind = orSpinEdit, .Caption = u"Send timeout (ms)", .Key = "AIChatSendTimeout" },
    };
    return rows;
}

TOptionsAIChatFrame::TOptionsAIChatFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsAIChatFrame", Rows())
{
    Control<QComboBox>(ModelBox)->lineEdit()->setPlaceholderText(tr("Select model"));
    auto* key = Control<QLineEdit>(KeyEdit);
    FActionShowKey
        = key->addAction(QIcon::fromTheme(QStringLiteral("view-reveal-symbolic")), QLineEdit::TrailingPosition);
    FActionShowKey->setObjectName(QStringLiteral("ActionShowKey"));
    // An icon theme may lack this icon; the text then stands in, so that the action isn't blank.
    if (FActionShowKey->icon().isNull())
        FActionShowKey->setText(QStringLiteral("*"));
    // The argument is the state to change to: while the key is readable the echo mode is Normal,
    // the comparison gives true, and the key is masked again.
    connect(FActionShowKey, &QAction::triggered, this,
        [this, key] { ShowKeyMasked(key->echoMode() != QLineEdit::Password); });
    // Sets the first tool tip as well as the mask, so the action has to exist by now.
    ShowKeyMasked(true);
    auto* link = Control<QLabel>(KeyLink);
    link->setTextFormat(Qt::RichText);
    // Only the services' own key pages, which are https addresses of ours, open from here.
    connect(link, &QLabel::linkActivated, this, [](const QString& AUrl) {
        const QUrl url(AUrl, QUrl::StrictMode);
        if (url.scheme() == u"https")
            QDesktopServices::openUrl(url);
    });
    // The signal also fires when GetData selects the stored service; FLoading keeps that from
    // being taken for a choice of the user.
    connect(Control<QComboBox>(APIBox), &QComboBox::currentTextChanged, this, [this] {
        if (!FLoading)
            APIChange();
    });
    Init();
}

void TOptionsAIChatFrame::ShowKeyMasked(bool AMasked)
{
    Control<QLineEdit>(KeyEdit)->setEchoMode(AMasked ? QLineEdit::Password : QLineEdit::Normal);
    FActionShowKey->setToolTip(LanguageDataModule()->GetConstant(
        AMasked ? QStringLiteral("ShowCharacters") : QStringLiteral("HideCharacters")));
}

// Refills what depends on the service: the model list and the key link. Both come from the
// container, so a caller that switches the service must set it there first.
void TOptionsAIChatFrame::Init()
{
    const TOptionsContainer* options = OptionsContainer();
    QStringList models;
    options->GetAIChatModelStrings(models);
    auto* model = Control<QComboBox>(ModelBox);
    // Clearing and refilling the list changes the edit text, so the text is kept and put back. The
    // box is editable, so a model that isn't in the list survives too.
    const QString text = model->currentText();
    model->clear();
    model->addItems(models);
    model->setCurrentText(text);
    const QString url = options->AIChatAPIKeyUrl();
    auto* link = Control<QLabel>(KeyLink);
    // Both parts are escaped to keep quotes and ampersands from breaking the markup. The
    // two-argument arg() fills both places in one pass, so a "%2F" inside the address isn't taken
    // for the second placeholder.
    link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(url.toHtmlEscaped(), LanguageDataModule()->GetConstant(QStringLiteral("GetAPIKey")).toHtmlEscaped()));
    link->setToolTip(url);
}

void TOptionsAIChatFrame::GetData()
{
    TOptionsRowPage::GetData();
    TOptionsContainer* options = OptionsContainer();
    // Without this flag, selecting the index could run APIChange, which would store the edits' old
    // contents before the stored ones are shown.
    FLoading = true;
    auto* api = Control<QComboBox>(APIBox);
    // findText compares exactly and with case, so a stored "openai" gives -1 and takes the
    // fallback below.
    int index = api->findText(options->AIChatAPI());
    if (index < 0)
        index = api->findText(QStringLiteral("OpenAI"));
    api->setCurrentIndex(index);
    FLoading = false;
    // An unknown stored service shows "OpenAI" and is taken as it from now on.
    options->SetAIChatAPI(api->currentText());
    // Runs after the service is set, so that the list fits it, and before the model is shown,
    // because Init puts back whatever text it finds.
    Init();
    Control<QComboBox>(ModelBox)->setCurrentText(options->AIChatModel());
    Control<QLineEdit>(KeyEdit)->setText(options->AIChatAPIKey());
}

void TOptionsAIChatFrame::APIChange()
{
    TOptionsContainer* options = OptionsContainer();
    // The container's service is still the one selected before.
    options->SetAIChatAPIKey(Control<QLineEdit>(KeyEdit)->text());
    options->SetAIChatModel(Control<QComboBox>(ModelBox)->currentText());
    options->SetAIChatAPI(Control<QComboBox>(APIBox)->currentText());
    // Emptied so that Init doesn't carry the former service's model over into the new list.
    Control<QComboBox>(ModelBox)->setCurrentText(QString());
    Init();
    Control<QComboBox>(ModelBox)->setCurrentText(options->AIChatModel());
    Control<QLineEdit>(KeyEdit)->setText(options->AIChatAPIKey());
}

void TOptionsAIChatFrame::PutData()
{
    TOptionsRowPage::PutData();
    TOptionsContainer* options = OptionsContainer();
    // The service goes first, so that the model and key after it are stored under the service
    // shown.
    options->SetAIChatAPI(Control<QComboBox>(APIBox)->currentText());
    options->SetAIChatModel(Control<QComboBox>(ModelBox)->currentText());
    options->SetAIChatAPIKey(Control<QLineEdit>(KeyEdit)->text());
}
