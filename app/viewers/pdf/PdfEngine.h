#pragma once

#include "app/viewers/pdf/PdfFormField.h"
#include "platform/runtime/Exception.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace Poppler {
class Document;
class Page;
}
class QPainter;

// Raised when a PDF cannot be opened, read or written; the message is shown as is.
class EPdfError : public Exception {
public:
    using Exception::Exception;
};

// One character of a page's text with its box in page points (origin top-left, y down).
struct TPdfChar {
    QChar Char;
    QRectF Box;
};

// lkLaunch: an action that starts a program (its Target the program and its parameters).
enum TPdfLinkKind : uint8_t { lkGoTo, lkUri, lkOther, lkLaunch };

// One link annotation of a page; Area is in page points, GoToPage counted from 0.
struct TPdfLink {
    TPdfLinkKind Kind = lkOther;
    QRectF Area;
    int GoToPage = -1;
    QString Target;
};

// Our small interface over the PDF library. One object is used by one thread at a time:
// the viewer's user-interface thread and its render thread each open their own.
// Page coordinates are points (1/72 inch) with the origin at the page's top-left corner;
// Rotation is the view's quarter turns clockwise (0..3).
class TPdfEngineDocument {
public:
    enum TLoadResult : uint8_t { lrOk, lrPasswordNeeded, lrFailed };

    TPdfEngineDocument();
    ~TPdfEngineDocument();
    Q_DISABLE_COPY(TPdfEngineDocument)

    // Opens a file or the bytes of one; lrPasswordNeeded leaves a locked document that
    // Unlock can open.
    TLoadResult LoadFromFile(const QString& AFilename);
    TLoadResult LoadFromData(const QByteArray& AData);
    bool Unlock(const QByteArray& APassword);
    bool Active() const;
    void Close();
    void Swap(TPdfEngineDocument& AOther) { FDocument.swap(AOther.FDocument); }

    int PageCount() const;
    QSizeF PageSize(int AIndex) const;   // points, unrotated
    QImage Render(int AIndex, double ADpi, int ARotation) const;
    QImage RenderClip(int AIndex, double ADpi, int ARotation, const QRect& AClip) const;   // clip in image pixels
    bool RenderToPainter(QPainter& APainter, int AIndex, double ADpi, int ARotation) const;
    std::vector<TPdfChar> PageChars(int AIndex) const;
    QList<QRectF> Search(int AIndex, const QString& AText, bool AMatchCase, bool AWholeWords) const;
    std::vector<TPdfLink> Links(int AIndex) const;
    // Writes a copy of the loaded document with its form changes through QSaveFile, so
    // the file under that name is replaced only once the whole copy is written; false
    // when it could not be written, with the reason (the system's, where it has one) in AError.
    bool SaveCopy(const QString& AFilename, QString& AError) const;
    // The document with its form changes as bytes (for the render thread's copy).
    QByteArray SaveToData() const;

    // Form fields of a page (PdfEngineForms.cpp). The setters answer false when the field
    // is missing, of another kind or read-only; they never change a read-only field.
    std::vector<TPdfFormField> FormFields(int AIndex) const;
    bool SetFormText(int AIndex, int AId, const QString& AText);
    bool SetFormChecked(int AIndex, int AId, bool AChecked);
    bool SetFormChoices(int AIndex, int AId, const QList<int>& AChoices);

private:
    void Prepare();
    // The library's page AIndex; null when the document is not open or has no such page.
    std::unique_ptr<Poppler::Page> PageAt(int AIndex) const;

    std::unique_ptr<Poppler::Document> FDocument;
};
