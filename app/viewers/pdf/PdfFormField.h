#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

enum TPdfFormFieldKind : uint8_t { fkText, fkCheckBox, fkRadio, fkPushButton, fkComboBox, fkListBox, fkSignature };

// One form field of a page as the library reports it. Area is in page points (origin
// top-left, unrotated); Id is the library's and stays valid while the document is open.
struct TPdfFormField {
    int Id = -1;
    TPdfFormFieldKind Kind = fkText;
    QRectF Area;
    bool ReadOnly = false;
    QString Name;
    // Text fields, and the typed text of an editable combo box.
    QString Text;
    bool Multiline = false;
    bool Password = false;
    int MaximumLength = -1; // characters; -1 = no limit
    double FontSize = 0; // points; 0 = sized to fit
    Qt::Alignment Alignment = Qt::AlignLeft;
    // Check boxes and radio buttons.
    bool Checked = false;
    // Combo and list boxes.
    QStringList Choices;
    QList<int> Current; // indexes into Choices
    bool Editable = false;
    bool MultiSelect = false;

    bool TakesText() const { return Kind == fkText || (Kind == fkComboBox && Editable); }
};
