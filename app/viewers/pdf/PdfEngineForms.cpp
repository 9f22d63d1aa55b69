// The form fields of a document through the library's form-field interface.
#include "app/viewers/pdf/PdfEngine.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QBuffer>

namespace {

// Copies what a viewer needs out of a library field, so the result stays usable after the page and
// its field objects are gone. Members that do not apply to the field's kind keep their defaults.
// The casts rely on the type tested just before them.
TPdfFormField Describe(const Poppler::FormField& AField, const QSizeF& APageSize)
{
    TPdfFormField result;
    result.Id = AField.id();
    result.Name = AField.fullyQualifiedName();
    result.ReadOnly = AField.isReadOnly();
    // The library gives the rectangle normalised to the page, origin top-left.
    const QRectF area = AField.rect().normalized();
    // A field from 0.5 to 0.75 across a page 600 points wide gets left 300 and width 150.
    result.Area = QRectF(area.left() * APageSize.width(), area.top() * APageSize.height(),
        area.width() * APageSize.width(), area.height() * APageSize.height());
    switch (AField.type()) {
    case Poppler::FormField::FormText: {
        const auto& text = static_cast<const Poppler::FormFieldText&>(AField);
        result.Kind = fkText;
        result.Text = text.text();
        result.Multiline = text.textType() == Poppler::FormFieldText::Multiline;
        result.Password = text.isPassword();
        result.MaximumLength = text.maximumLength();
        result.FontSize = text.getFontSize();
        result.Alignment = text.textAlignment();
        // Choosing a file to upload means nothing in a viewer; it is shown, not edited.
        result.ReadOnly = result.ReadOnly || text.textType() == Poppler::FormFieldText::FileSelect;
        break;
    }
    case Poppler::FormField::FormButton: {
        const auto& button = static_cast<const Poppler::FormFieldButton&>(AField);
        switch (button.buttonType()) {
        case Poppler::FormFieldButton::CheckBox:
            result.Kind = fkCheckBox;
            break;
        case Poppler::FormFieldButton::Radio:
            result.Kind = fkRadio;
            break;
        // Push buttons land here, together with any button type not named above.
        default:
            result.Kind = fkPushButton;
            break;
        }
        result.Checked = button.state();
        break;
    }
    case Poppler::FormField::FormChoice: {
        const auto& choice = static_cast<const Poppler::FormFieldChoice&>(AField);
        // Anything that is not a combo box is treated as a list box.
        result.Kind = choice.choiceType() == Poppler::FormFieldChoice::ComboBox ? fkComboBox : fkListBox;
        result.Choices = choice.choices();
        result.Current = choice.currentChoices();
        result.Editable = choice.isEditable();
        result.MultiSelect = choice.multiSelect();
        result.Alignment = choice.textAlignment();
        result.Text = choice.editChoice();
        // Without typed text, a single valid selection supplies the text: choices "Red" and "Blue"
        // with the current index 1 give "Blue". With several selections the text stays empty, and
        // the index test keeps a bad index from reading outside the list.
        if (result.Text.isEmpty() && result.Current.size() == 1 && result.Current[0] >= 0
            && result.Current[0] < result.Choices.size())
            result.Text = result.Choices[result.Current[0]];
        break;
    }
    default:
        // Whatever is not text, button or choice is reported as a signature, a kind that none of
        // the setters changes.
        result.Kind = fkSignature;
        break;
    }
    return result;
}

} // namespace

std::vector<TPdfFormField> TPdfEngineDocument::FormFields(int AIndex) const
{
    std::vector<TPdfFormField> result;
    auto page = PageAt(AIndex);
    if (!page)
        return result;
    const QSizeF size = page->pageSizeF();
    for (const auto& field : page->formFields()) {
        // Hidden fields are left out, so the list can be shorter than the page's own.
        if (field && field->isVisible())
            result.push_back(Describe(*field, size));
    }
    return result;
}

namespace {

// Runs AChange on the editable field AId of APage; false when there is none.
template <typename TChange> bool ChangeField(Poppler::Page* APage, int AId, TChange AChange)
{
    // PageAt gives null for a bad index or a document that is not open, and the setters pass that
    // straight on.
    if (!APage)
        return false;
    for (const auto& field : APage->formFields()) {
        // The first field with this id decides. The read-only test comes before AChange, so the
        // setters need not repeat it; AChange then answers for kind and value.
        if (field && field->id() == AId)
            return !field->isReadOnly() && AChange(*field);
    }
    return false;
}

} // namespace

bool TPdfEngineDocument::SetFormText(int AIndex, int AId, const QString& AText)
{
    // The temporary page lives until the whole call has ended, so the plain pointer stays valid
    // while ChangeField runs.
    return ChangeField(PageAt(AIndex).get(), AId, [&](Poppler::FormField& AField) {
        if (AField.type() == Poppler::FormField::FormText) {
            auto& text = static_cast<Poppler::FormFieldText&>(AField);
            // Describe shows such a field as read-only though the library may not, so it is
            // refused here as well.
            if (text.textType() == Poppler::FormFieldText::FileSelect)
                return false;
            text.setText(AText);
            return true;
        }
        // A choice field takes typed text only when it is editable; a fixed list is set through
        // SetFormChoices.
        if (AField.type() == Poppler::FormField::FormChoice) {
            auto& choice = static_cast<Poppler::FormFieldChoice&>(AField);
            if (!choice.isEditable())
                return false;
            choice.setEditChoice(AText);
            return true;
        }
        return false;
    });
}

bool TPdfEngineDocument::SetFormChecked(int AIndex, int AId, bool AChecked)
{
    return ChangeField(PageAt(AIndex).get(), AId, [&](Poppler::FormField& AField) {
        if (AField.type() != Poppler::FormField::FormButton)
            return false;
        auto& button = static_cast<Poppler::FormFieldButton&>(AField);
        // A push button holds no state to set; check boxes and radio buttons do.
        if (button.buttonType() == Poppler::FormFieldButton::Push)
            return false;
        button.setState(AChecked);
        return true;
    });
}

bool TPdfEngineDocument::SetFormChoices(int AIndex, int AId, const QList<int>& AChoices)
{
    return ChangeField(PageAt(AIndex).get(), AId, [&](Poppler::FormField& AField) {
        if (AField.type() != Poppler::FormField::FormChoice)
            return false;
        auto& choice = static_cast<Poppler::FormFieldChoice&>(AField);
        const int count = int(choice.choices().size());
        // All indexes are checked before anything is changed, so a bad one leaves the old
        // selection in place. With 3 choices, 2 is accepted and 3 is refused.
        for (int index : AChoices)
            if (index < 0 || index >= count)
                return false;
        // The number of entries counts, not of different ones: {1, 1} is refused for a single
        // selection. An empty list passes.
        if (AChoices.size() > 1 && !choice.multiSelect())
            return false;
        choice.setCurrentChoices(AChoices);
        return true;
    });
}

QByteArray TPdfEngineDocument::SaveToData() const
{
    if (!Active())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    auto converter = FDocument->pdfConverter();
    converter->setOutputDevice(&buffer);
    converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
    // The buffer may already hold part of the output when converting fails, so an empty array is
    // returned instead of it.
    return converter->convert() ? data : QByteArray();
}
