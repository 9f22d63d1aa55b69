#pragma once

#include "NeatwiseClasses.h"

#include <QObject>
#include <QString>

#include <memory>

class QLibrary;
struct TNeatwiseProcs;

// Runs HTML Tidy over a text: the system's libtidy is loaded at the start of every Run
// and released at its end. Options are passed by their names, so that any libtidy
// numbering works; an option the loaded library does not know is skipped.
// User-interface thread only.
class TCustomNeatwise : public QObject {
    Q_OBJECT
public:
    static const QString DefaultLibraryName; // the soname, found by the system loader

    explicit TCustomNeatwise(QObject* AOwner = nullptr);
    ~TCustomNeatwise() override;

    // True when every library step answered 0 or more; Output then holds the tidied
    // text (Errors the messages when there were warnings or errors). Raises Exception
    // "Failed to load Tidy DLL." or "Failed to set Tidy options.", and refuses a text
    // holding NUL or one the input encoding cannot hold.
    bool Run(const QString& AInput);

    int ErrorCode() const { return FErrorCode; }
    QString Errors() const { return FErrors; }
    QString Output() const { return FOutput; }
    QString LibraryName() const { return FLibraryName; }
    void SetLibraryName(const QString& AValue) { FLibraryName = AValue; }

    TNeatwiseCleanup Cleanup;
    TNeatwiseDiagnostics Diagnostics;
    TNeatwiseDocumentDisplay DocumentDisplay;
    TNeatwiseDocumentInAndOut DocumentInAndOut;
    TNeatwiseEncodingOptions Encoding;
    TNeatwiseEntities Entities;
    TNeatwiseFileInputOutput FileInputOutput;
    TNeatwisePrettyPrint PrettyPrint;
    TNeatwiseRepair Repair;
    TNeatwiseTransformation Transformation;

private:
    void LoadDLL();
    void UnloadDLL();
    bool ApplyOptions();
    bool SetBool(const char* AName, bool AValue);
    bool SetInt(const char* AName, qint64 AValue);
    bool SetValue(const char* AName, const QByteArray& AValue);

    const void* FDocument = nullptr; // the library's document handle while loaded
    int FErrorCode = 0;
    QString FErrors;
    QString FLibraryName;
    QString FOutput;
    std::unique_ptr<QLibrary> FLibModule;
    std::unique_ptr<TNeatwiseProcs> FProcs;
};

class TNeatwise : public TCustomNeatwise {
    Q_OBJECT
public:
    using TCustomNeatwise::TCustomNeatwise;
};
