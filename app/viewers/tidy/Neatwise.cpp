/*
 * Tidies one text per Run call with a libtidy that is loaded, configured, used and unloaded within
 * that call. LoadDLL fills a table of function pointers and creates the document, ApplyOptions
 * sends the option groups to it by name, and Run then encodes the text, has it parsed, repaired,
 * diagnosed and saved, and decodes the result. The table, the module and the document handle are
 * shared members, valid only between load and unload. A guard object in Run undoes the load on
 * return and on exception alike.
 */
#include "Neatwise.h"

#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QDir>
#include <QLibrary>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

// The library's entry points, looked up by name on every load.
struct TNeatwiseProcs {
    // A null pointer means the loaded library has no such entry, so each is tested before it is
    // first called. The signatures must match the library's own, because LoadDLL casts the
    // addresses without a check.
    void(TIDY_CALL* tidyBufAlloc)(TidyBuffer*, uint) = nullptr;
    void(TIDY_CALL* tidyBufAppend)(TidyBuffer*, void*, uint) = nullptr;
    void(TIDY_CALL* tidyBufFree)(TidyBuffer*) = nullptr;
    void(TIDY_CALL* tidyBufInit)(TidyBuffer*) = nullptr;
    int(TIDY_CALL* tidyCleanAndRepair)(TidyDoc) = nullptr;
    TidyDoc(TIDY_CALL* tidyCreate)() = nullptr;
    Bool(TIDY_CALL* tidyOptSetBool)(TidyDoc, TidyOptionId, Bool) = nullptr;
    Bool(TIDY_CALL* tidyOptSetInt)(TidyDoc, TidyOptionId, ulong) = nullptr;
    Bool(TIDY_CALL* tidyOptParseValue)(TidyDoc, ctmbstr, ctmbstr) = nullptr;
    TidyOptionId(TIDY_CALL* tidyOptGetIdForName)(ctmbstr) = nullptr;
    int(TIDY_CALL* tidyParseBuffer)(TidyDoc, TidyBuffer*) = nullptr;
    void(TIDY_CALL* tidyRelease)(TidyDoc) = nullptr;
    int(TIDY_CALL* tidyRunDiagnostics)(TidyDoc) = nullptr;
    int(TIDY_CALL* tidySaveBuffer)(TidyDoc, TidyBuffer*) = nullptr;
    int(TIDY_CALL* tidySetErrorBuffer)(TidyDoc, TidyBuffer*) = nullptr;
};

namespace {
const QString SFailedToLoad = QStringLiteral("Failed to load Tidy DLL.");
const QString SFailedOptions = QStringLiteral("Failed to set Tidy options.");

// Gives the codec for a value that GetOptionValueText names to the library. Both must mean the
// same bytes: teShiftJIS is code page 932 here and "shiftjis" there.
TEncoding* EncodingOf(TNeatwiseEncoding AValue)
{
    TEncoding* e = nullptr;
    switch (AValue) {
    case teAscii:
        e = TEncoding::ASCII();
        break;
    case teLatin0:
        e = TEncoding::GetEncoding(28605);
        break;
    case teLatin1:
        e = TEncoding::GetEncoding(28591);
        break;
    case teUtf8:
        e = TEncoding::UTF8();
        break;
    case teIso2022:
        e = TEncoding::GetEncoding(50220);
        break;
    case teMac:
        e = TEncoding::GetEncoding(10000);
        break;
    case teWin1252:
        e = TEncoding::GetEncoding(1252);
        break;
    case teIbm858:
        e = TEncoding::GetEncoding(858);
        break;
    case teUtf16LE:
    case teUtf16:
        e = TEncoding::Unicode();
        break;
    case teUtf16BE:
        e = TEncoding::BigEndianUnicode();
        break;
    case teBig5:
        e = TEncoding::GetEncoding(950);
        break;
    case teShiftJIS:
        e = TEncoding::GetEncoding(932);
        break;
    }
    // A null codec, or a value outside the enum, falls back to UTF-8.
    return e ? e : TEncoding::UTF8();
}

// Frees the buffers a run allocated and unloads the library, whatever happens.
struct TRunCleanup {
    // Borrowed from the wrapper, which keeps one table for its whole life.
    TNeatwiseProcs* Procs;
    std::function<void()> Unload;
    TidyBuffer* Buffers[3] = { nullptr, nullptr, nullptr };
    ~TRunCleanup()
    {
        // Buffers go before Unload, which clears the table and drops the library that tidyBufFree
        // belongs to. An entry stays null until Run has initialised that buffer, so an early exit
        // frees just those in use.
        for (TidyBuffer* b : Buffers)
            if (b && Procs->tidyBufFree)
                Procs->tidyBufFree(b);
        Unload();
    }
};
} // namespace

const QString TCustomNeatwise::DefaultLibraryName = QStringLiteral("libtidy.so.5deb1");

// Loads nothing yet. FProcs starts as a table of nulls and is later refilled in place, so the
// pointer held by the guard in Run stays valid.
TCustomNeatwise::TCustomNeatwise(QObject* AOwner)
    : QObject(AOwner)
    , FLibraryName(DefaultLibraryName)
    , FProcs(std::make_unique<TNeatwiseProcs>())
{
}

TCustomNeatwise::~TCustomNeatwise()
{
    // After a finished Run nothing is left to release, and this only clears the table again.
    UnloadDLL();
}

// When it throws, the members are unchanged, since the table and FLibModule are assigned after
// load() has succeeded. Run relies on this, as its guard does not exist yet at that point.
void TCustomNeatwise::LoadDLL()
{
    // A bare name goes to the system loader's search (never the current folder); a
    // name with a folder must be an absolute path.
    if (FLibraryName.isEmpty() || (FLibraryName.contains(QLatin1Char('/')) && !QDir::isAbsolutePath(FLibraryName)))
        throw Exception(SFailedToLoad);
    auto lib = std::make_unique<QLibrary>(FLibraryName);
    if (!lib->load())
        throw Exception(SFailedToLoad);
    *FProcs = TNeatwiseProcs();
    // The pointer type is taken from the field, so one lambda serves every signature. A name the
    // library lacks gives null and is no error here.
    auto resolve = [&](auto& AProc, const char* AName) {
        AProc = reinterpret_cast<std::remove_reference_t<decltype(AProc)>>(lib->resolve(AName));
    };
    resolve(FProcs->tidyBufAlloc, "tidyBufAlloc");
    resolve(FProcs->tidyBufAppend, "tidyBufAppend");
    resolve(FProcs->tidyBufFree, "tidyBufFree");
    resolve(FProcs->tidyBufInit, "tidyBufInit");
    resolve(FProcs->tidyCleanAndRepair, "tidyCleanAndRepair");
    resolve(FProcs->tidyCreate, "tidyCreate");
    resolve(FProcs->tidyOptSetBool, "tidyOptSetBool");
    resolve(FProcs->tidyOptSetInt, "tidyOptSetInt");
    resolve(FProcs->tidyOptParseValue, "tidyOptParseValue");
    resolve(FProcs->tidyOptGetIdForName, "tidyOptGetIdForName");
    resolve(FProcs->tidyParseBuffer, "tidyParseBuffer");
    resolve(FProcs->tidyRelease, "tidyRelease");
    resolve(FProcs->tidyRunDiagnostics, "tidyRunDiagnostics");
    resolve(FProcs->tidySaveBuffer, "tidySaveBuffer");
    resolve(FProcs->tidySetErrorBuffer, "tidySetErrorBuffer");
    // The pointers resolved above can be called only while this module stays loaded.
    FLibModule = std::move(lib);
    // Without tidyCreate the document stays null; ApplyOptions then answers False and Run raises
    // the options exception.
    if (FProcs->tidyCreate)
        FDocument = FProcs->tidyCreate();
}

// Can be called again at no cost: the handle and the module are cleared once released, so a second
// call finds neither.
void TCustomNeatwise::UnloadDLL()
{
    // The document goes first, because tidyRelease is code inside the library unloaded below.
    if (FDocument && FProcs->tidyRelease)
        FProcs->tidyRelease(static_cast<TidyDoc>(FDocument));
    FDocument = nullptr;
    if (FLibModule) {
        FLibModule->unload();
        FLibModule.reset();
    }
    *FProcs = TNeatwiseProcs();
}

// True means set or skipped, False that the library refused the value. This and the two setters
// below call their pointers untested, so they may run only after the checks at the top of
// ApplyOptions.
bool TCustomNeatwise::SetBool(const char* AName, bool AValue)
{
    const TidyOptionId id = FProcs->tidyOptGetIdForName(AName);
    if (id == N_TIDY_OPTIONS || id == TidyUnknownOption)
        return true; // an option this library does not have
    return FProcs->tidyOptSetBool(static_cast<TidyDoc>(FDocument), id, AValue ? yes : no);
}

// A negative AValue becomes a very large unsigned number in the cast.
bool TCustomNeatwise::SetInt(const char* AName, qint64 AValue)
{
    const TidyOptionId id = FProcs->tidyOptGetIdForName(AName);
    if (id == N_TIDY_OPTIONS || id == TidyUnknownOption)
        return true;
    return FProcs->tidyOptSetInt(static_cast<TidyDoc>(FDocument), id, ulong(AValue));
}

// The id only shows whether the option exists; the library then finds it again by name and parses
// the text itself.
bool TCustomNeatwise::SetValue(const char* AName, const QByteArray& AValue)
{
    const TidyOptionId id = FProcs->tidyOptGetIdForName(AName);
    if (id == N_TIDY_OPTIONS || id == TidyUnknownOption)
        return true;
    return FProcs->tidyOptParseValue(static_cast<TidyDoc>(FDocument), AName, AValue.constData());
}

// Works on the document LoadDLL has just created, so no setting carries over from an earlier run
// and all of them must be sent each time.
bool TCustomNeatwise::ApplyOptions()
{
    if (!FProcs->tidyOptSetBool || !FProcs->tidyOptSetInt || !FProcs->tidyOptParseValue || !FProcs->tidyOptGetIdForName
        || !FDocument)
        return false;
    // Each step answers False for the first refused value; the run then stops.
    auto set = [this](unsigned ABits, std::initializer_list<const char*> ANames) {
        // Bit 0 belongs to the first name, bit 1 to the second and so on, so each list must keep
        // the order of its enum. The default Diagnostics set has bits 0 and 2, value 5:
        // force-output gets yes, show-meta-change no, warn-proprietary-attributes yes. Clear bits
        // are sent too, replacing the library's own defaults.
        int ordinal = 0;
        for (const char* name : ANames) {
            if (!SetBool(name, (ABits >> ordinal) & 1u))
                return false;
            ++ordinal;
        }
        return true;
    };
    // The chain runs left to right and leaves the rest unsent after a refusal. Order matters for
    // the encodings: char-encoding sets both directions in Tidy, so input-encoding and
    // output-encoding must follow it.
    const bool ok = SetValue("doctype", DocumentInAndOut.Doctype) && SetInt("show-errors", DocumentDisplay.ShowErrors)
        && SetValue("show-body-only", GetOptionValueText(DocumentDisplay.ShowBodyOnly))
        // error-file and output-file make the library write files: never passed.
        && SetInt("accessibility-check", Diagnostics.AccessibilityCheck)
        && set(Diagnostics.Options.Bits(), { "force-output", "show-meta-change", "warn-proprietary-attributes" })
        && set(DocumentDisplay.Options.Bits(),
            { "gnu-emacs", "quiet", "show-filename", "show-info", "markup", "show-warnings" })
        && set(DocumentInAndOut.Options.Bits(),
            { "add-meta-charset", "add-xml-decl", "add-xml-space", "input-xml", "output-html", "output-xhtml",
                "output-xml" })
        // keep-time and write-back concern writing files back: never passed.
        && SetValue("char-encoding", GetOptionValueText(Encoding.Char))
        && SetValue("input-encoding", GetOptionValueText(Encoding.Input))
        && SetValue("output-encoding", GetOptionValueText(Encoding.Output))
        && SetValue("newline", GetOptionValueText(Encoding.NewLine))
        && SetValue("output-bom", GetOptionValueText(Encoding.OutputBOM))
        && set(Cleanup.Options.Bits(),
            { "drop-empty-elements", "drop-empty-paras", "drop-proprietary-attributes", "gdoc", "logical-emphasis",
                "bare", "clean", "word-2000" })
        && SetValue("merge-divs", GetOptionValueText(Cleanup.MergeDivs))
        && SetValue("merge-spans", GetOptionValueText(Cleanup.MergeSpans))
        && set(Entities.Options.Bits(),
            { "ascii-chars", "ncr", "numeric-entities", "preserve-entities", "quote-ampersand", "quote-marks",
                "quote-nbsp" })
        && SetValue("alt-text", Repair.AltText)
        && set(Repair.Options.Bits(),
            { "anchor-as-name", "coerce-endtags", "enclose-block-text", "enclose-text", "escape-scripts",
                "fix-backslash", "fix-uri", "literal-attributes", "lower-literals", "style-tags", "skip-nested",
                "strict-tags-attributes", "uppercase-tags" })
        && SetValue("css-prefix", Repair.CSSPrefix) && SetValue("custom-tags", GetOptionValueText(Repair.CustomTags))
        && SetValue("fix-bad-comments", GetOptionValueText(Repair.FixComments))
        && SetValue("repeated-attributes", GetOptionValueText(Repair.RepeatedAttributes))
        && SetValue("uppercase-attributes", GetOptionValueText(Repair.UppercaseAttributes))
        && SetValue("indent", GetOptionValueText(PrettyPrint.Indent))
        && set(PrettyPrint.Options.Bits(),
            { "break-before-br", "indent-attributes", "indent-cdata", "indent-with-tabs", "keep-tabs",
                "omit-optional-tags", "punctuation-wrap", "tidy-mark", "wrap-asp", "wrap-attributes", "wrap-jste",
                "wrap-php", "wrap-script-literals", "wrap-sections" })
        && SetInt("indent-spaces", PrettyPrint.IndentSpaces)
        && SetValue("sort-attributes", GetOptionValueText(PrettyPrint.SortAttributes))
        && SetInt("tab-size", PrettyPrint.TabSize)
        && SetValue("vertical-space", GetOptionValueText(PrettyPrint.VerticalSpace))
        && SetInt("wrap", PrettyPrint.WrapLength)
        && set(Transformation.Options.Bits(),
            { "decorate-inferred-ul", "escape-cdata", "hide-comments", "join-classes", "join-styles", "merge-emphasis",
                "replace-color" });
    return ok;
}

// A step the library fails gives False with its negative status in FErrorCode; trouble found
// before parsing is raised as an exception instead.
bool TCustomNeatwise::Run(const QString& AInput)
{
    LoadDLL();
    TRunCleanup cleanup { FProcs.get(), [this] { UnloadDLL(); } };
    if (!ApplyOptions())
        throw Exception(SFailedOptions);

    // The library reads bytes up to a NUL, and the text must reach it whole.
    if (AInput.contains(QChar(0)))
        throw Exception(QStringLiteral("The text contains a NUL character and cannot be tidied."));
    // The same field was sent as input-encoding, so the library is told the encoding these bytes
    // are made in.
    TEncoding* input = EncodingOf(Encoding.Input);
    const QByteArray bytes = input->GetBytes(AInput);
    // Decoding the bytes must give the text back. With teAscii an "é" has no byte of its own, so
    // the comparison fails and the loss is reported rather than passed on into the output.
    if (input->GetString(bytes) != AInput)
        throw Exception(QStringLiteral("The text holds characters that the input encoding %1 cannot hold.")
                            .arg(QString::fromLatin1(GetOptionValueText(Encoding.Input))));

    TNeatwiseProcs& p = *FProcs;
    TidyDoc doc = static_cast<TidyDoc>(FDocument);
    // Zeroed, so a buffer whose step is skipped has size 0 and reads as an empty text below.
    TidyBuffer errors {}, in {}, out {};
    int status = 0;
    // Each step overwrites FErrorCode, which ends as the status of the last one that ran. Warnings
    // (1) and errors (2) go on, and a negative status stops the run.
    auto step = [&](int AStatus) {
        status = AStatus;
        FErrorCode = AStatus;
        return AStatus >= 0;
    };
    // Attached before parsing, so that the messages of the later steps are collected too.
    if (p.tidyBufInit && p.tidySetErrorBuffer) {
        p.tidyBufInit(&errors);
        cleanup.Buffers[0] = &errors;
        if (!step(p.tidySetErrorBuffer(doc, &errors)))
            return false;
    }
    if (p.tidyBufInit && p.tidyBufAlloc && p.tidyBufAppend && p.tidyParseBuffer) {
        p.tidyBufInit(&in);
        // Registered as soon as it is initialised, so that a failing step below still gets it
        // freed.
        cleanup.Buffers[1] = &in;
        // An empty text allocates nothing, yet its empty buffer is still parsed.
        if (!bytes.isEmpty()) {
            p.tidyBufAlloc(&in, uint(bytes.size()));
            p.tidyBufAppend(&in, const_cast<char*>(bytes.constData()), uint(bytes.size()));
        }
        if (!step(p.tidyParseBuffer(doc, &in)))
            return false;
    }
    // Repair changes the parsed document in memory, so it has to come after parsing and before
    // tidySaveBuffer writes the result.
    if (p.tidyCleanAndRepair && !step(p.tidyCleanAndRepair(doc)))
        return false;
    if (p.tidyRunDiagnostics && !step(p.tidyRunDiagnostics(doc)))
        return false;
    if (p.tidyBufInit && p.tidySaveBuffer) {
        p.tidyBufInit(&out);
        cleanup.Buffers[2] = &out;
        if (!step(p.tidySaveBuffer(doc, &out)))
            return false;
    }
    Q_UNUSED(status);
    // Messages and output are decoded into strings of their own here, because the guard frees the
    // buffers on return.
    if (FErrorCode > 0)
        FErrors = QString::fromUtf8(reinterpret_cast<const char*>(errors.bp), qsizetype(errors.size));
    // Buffers are read by their size, never up to a terminator.
    FOutput = out.size == 0
        ? QString()
        : EncodingOf(Encoding.Output)->GetString(reinterpret_cast<const char*>(out.bp), qsizetype(out.size));
    return true;
}
