#include "app/foundation/text/XMLParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>

#include <limits>

namespace {

// Network access off; entities stay references; no external DTD is loaded.
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOWARNING;

// Collects the first error of a parse or validation; libxml2's error handlers are
// per thread, so the previous handler is put back on return.
class TErrorCollector {
public:
    explicit TErrorCollector(TXMLParseError& AError)
        : FError(AError)
        , FPreviousContext(xmlStructuredErrorContext)
        , FPrevious(xmlStructuredError)
    {
        FError = {};
        xmlSetStructuredErrorFunc(this, &TErrorCollector::Collect);
    }
    ~TErrorCollector() { xmlSetStructuredErrorFunc(FPreviousContext, FPrevious); }

    bool Failed() const { return FFailed; }
    void Fail(const QString& AReason)
    {
        if (!FFailed)
            FError.Reason = AReason;
        FFailed = true;
    }

private:
    static void Collect(void* AContext, xmlErrorPtr AError)
    {
        auto* self = static_cast<TErrorCollector*>(AContext);
        if (!AError || AError->level < XML_ERR_ERROR || self->FFailed)
            return;
        self->FFailed = true;
        self->FError.Reason = QString::fromUtf8(AError->message).trimmed();
        self->FError.Line = AError->line;
        self->FError.Column = AError->int2;
    }

    TXMLParseError& FError;
    void* FPreviousContext;
    xmlStructuredErrorFunc FPrevious;
    bool FFailed = false;
};

// Validation errors of libxml2 go to the validity context's handlers, not to the
// structured handler.
void ValidityError(void* AContext, const char* AFormat, ...)
{
    auto* collector = static_cast<TErrorCollector*>(AContext);
    va_list args;
    va_start(args, AFormat);
    char buffer[512];
    vsnprintf(buffer, sizeof buffer, AFormat, args);
    va_end(args);
    collector->Fail(QString::fromUtf8(buffer).trimmed());
}

void IgnoreValidityWarning(void*, const char*, ...) { }

} // namespace

TXMLParsedDocument::~TXMLParsedDocument()
{
    if (FDocument)
        xmlFreeDoc(static_cast<xmlDocPtr>(FDocument));
}

std::unique_ptr<TXMLParsedDocument> TXMLParsedDocument::Parse(
    const QByteArray& AUtf8, bool ADropLayoutBlanks, TXMLParseError& AError)
{
    if (AUtf8.size() > std::numeric_limits<int>::max()) {
        AError = { QStringLiteral("Document is too large"), 0, 0 };
        return nullptr;
    }
    TErrorCollector collector(AError);
    const int options = ParseOptions | (ADropLayoutBlanks ? XML_PARSE_NOBLANKS : 0);
    // The text is UTF-16 in memory and UTF-8 here, whatever its declaration says.
    xmlDocPtr document = xmlReadMemory(AUtf8.constData(), int(AUtf8.size()), nullptr, "UTF-8", options);
    if (!document || collector.Failed()) {
        if (document)
            xmlFreeDoc(document);
        if (AError.Reason.isEmpty())
            AError.Reason = QStringLiteral("Document is empty or not XML");
        return nullptr;
    }
    std::unique_ptr<TXMLParsedDocument> result(new TXMLParsedDocument());
    result->FDocument = document;
    return result;
}

bool TXMLParsedDocument::ValidateInternalDTD(TXMLParseError& AError)
{
    auto* document = static_cast<xmlDocPtr>(FDocument);
    xmlDtdPtr subset = document->intSubset;
    // A DOCTYPE that names an external DTD would make libxml2 load it during
    // validation; such documents are only checked for being well formed.
    if (!subset || subset->SystemID || subset->ExternalID || !subset->children)
        return true;
    TErrorCollector collector(AError);
    xmlValidCtxtPtr context = xmlNewValidCtxt();
    if (!context)
        return false;
    context->userData = &collector;
    context->error = ValidityError;
    context->warning = IgnoreValidityWarning;
    const int valid = xmlValidateDocument(context, document);
    xmlFreeValidCtxt(context);
    if (!valid && !collector.Failed())
        collector.Fail(QStringLiteral("Document is not valid"));
    return valid && !collector.Failed();
}

QByteArray TXMLParsedDocument::SaveIndented() const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return {};
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL);
    QByteArray result;
    if (save) {
        xmlSaveDoc(save, static_cast<xmlDocPtr>(FDocument));
        xmlSaveClose(save);
        result = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    }
    xmlBufferFree(buffer);
    return result;
}
