#pragma once

#include <QDialogButtonBox>
#include <QTranslator>

class QMessageBox;

class TLanguageDataModule;

// Answers Qt's own dialog-button texts (Yes, No, OK, Cancel ...) from the language
// module's dialog texts, so standard message and button boxes follow the language.
// Texts it has no counterpart for are left to Qt.
class TLanguageTranslator : public QTranslator {
public:
    explicit TLanguageTranslator(const TLanguageDataModule* AModule);

    bool isEmpty() const override { return false; }
    QString translate(const char* AContext, const char* ASourceText, const char* ADisambiguation = nullptr,
        int AN = -1) const override;

private:
    const TLanguageDataModule* FModule;
};

// The language's caption of a standard dialog button; empty for buttons it has none for.
QString StandardButtonText(const TLanguageDataModule* AModule, QDialogButtonBox::StandardButton AButton);
// Captions the standard buttons of a box explicitly from the language's dialog texts.
void CaptionStandardButtons(QDialogButtonBox* ABox, const TLanguageDataModule* AModule);
void CaptionStandardButtons(QMessageBox* ABox, const TLanguageDataModule* AModule);
