#include "app/foundation/controls/ComboAutoComplete.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

const char* const CompleterName = "ComboAutoComplete";

// Lives as a child of the box; its timer runs from the last typed character.
class TComboAutoComplete : public QObject {
public:
    explicit TComboAutoComplete(QComboBox* ABox)
        : QObject(ABox)
        , FBox(ABox)
    {
        setObjectName(QLatin1String(CompleterName));
        FTimer.setSingleShot(true);
        connect(&FTimer, &QTimer::timeout, this, [this] { Complete(); });
        Attach();
    }

    void Set(bool AEnabled, int ADelay)
    {
        FEnabled = AEnabled;
        FTimer.setInterval(std::max(ADelay, 0));
        if (!AEnabled)
            FTimer.stop();
        Attach();
    }

private:
    // The box may be given a new line edit; the watch follows it.
    void Attach()
    {
        QLineEdit* edit = FBox->lineEdit();
        if (!edit || edit == FEdit)
            return;
        if (FEdit)
            disconnect(FEdit, nullptr, this, nullptr);
        FEdit = edit;
        FTyped = edit->text();
        // Qt's own completer completes at once and also with the option off.
        edit->setCompleter(nullptr);
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& AText) { Edited(AText); });
    }

    void Edited(const QString& AText)
    {
        // Only a text that grew at its end by typing is completed, not one shortened.
        const bool grew
            = AText.size() > FTyped.size() && AText.startsWith(FTyped) && FEdit->cursorPosition() == AText.size();
        FTyped = AText;
        if (FEnabled && grew && !AText.isEmpty())
            FTimer.start();
        else
            FTimer.stop();
    }

    void Complete()
    {
        if (!FEnabled || !FEdit || FEdit->text() != FTyped || FEdit->cursorPosition() != FTyped.size())
            return;
        for (int i = 0; i < FBox->count(); ++i) {
            const QString item = FBox->itemText(i);
            if (item.size() > FTyped.size() && item.startsWith(FTyped, Qt::CaseInsensitive)) {
                // The typed letters stay as typed; the rest comes from the item, selected.
                const qsizetype typed = FTyped.size();
                FEdit->setText(FTyped + item.mid(typed));
                FEdit->setSelection(int(typed), int(item.size() - typed));
                return;
            }
        }
    }

    QComboBox* FBox;
    QPointer<QLineEdit> FEdit;
    QTimer FTimer;
    QString FTyped; // the text as the user left it, without a completion
    bool FEnabled = false;
};

} // namespace

void SetComboAutoComplete(QComboBox* ABox, bool AEnabled, int ADelay)
{
    if (!ABox || !ABox->isEditable())
        return;
    auto* completer = static_cast<TComboAutoComplete*>(
        ABox->findChild<QObject*>(QLatin1String(CompleterName), Qt::FindDirectChildrenOnly));
    if (!completer)
        completer = new TComboAutoComplete(ABox);
    completer->Set(AEnabled, ADelay);
}
