/*
 * Finds the highlighter for a file in two stages. FromOptions copies the masks, names and
 * definition bytes into a source that does not change afterwards and can be shared. Each
 * TCommentHighlighters then maps a file name to a highlighter name through that source, builds the
 * highlighter from its bytes on first request and keeps it under that name.
 */
#include "app/search/findinfiles/CommentHighlighters.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// The extension starts at the last dot and includes it: "Main.CPP" gives ".cpp", a name without a
// dot gives an empty string. Only ASCII letters are lowered, as tolower is not defined for
// arbitrary larger values.
QString LowerExtension(const QString& AFilename)
{
    const QString name = QFileInfo(AFilename).fileName();
    const int dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    QString extension = name.mid(dot);
    for (QChar& c : extension)
        if (c.unicode() < 128)
            c = QChar(QLatin1Char(char(tolower(c.unicode()))));
    return extension;
}

QString WithoutMSDOS(QString AName)
{
    const int at = AName.indexOf(QLatin1String("MS-DOS "));
    // The 7 characters include the space, so "MS-DOS Batch" becomes "Batch".
    if (at >= 0)
        AName.remove(at, 7);
    return AName;
}

} // namespace

TCommentHighlighterSource::TCommentHighlighterSource(
    std::vector<TFileType> AFileTypes, QString ADefaultHighlighter, std::map<QString, QByteArray> ADefinitions)
    : FFileTypes(std::move(AFileTypes))
    , FDefaultHighlighter(std::move(ADefaultHighlighter))
    , FDefinitions(std::move(ADefinitions))
{
}

std::shared_ptr<const TCommentHighlighterSource> TCommentHighlighterSource::FromOptions()
{
    TOptionsContainer* options = OptionsContainer();
    std::vector<TFileType> fileTypes;
    for (const QString& entry : options->FileTypes()) {
        // An entry reads "name=masks"; one without an equals sign is all name.
        const int equals = entry.indexOf(u'=');
        QString fileType = equals < 0 ? entry : entry.left(equals);
        const QString masks = TOptionsContainer::FileTypeMasks(equals < 0 ? QString() : entry.mid(equals + 1));
        QString name = fileType == QLatin1String("Git") ? QStringLiteral("Git Ignore") : fileType;
        // The order matters: a type with "SQL" in its name takes the chosen SQL highlighter even
        // if its masks hold "*.pdf".
        if (!options->DefaultSQLHighlighter().isEmpty() && fileType.contains(QLatin1String("SQL")))
            name = options->DefaultSQLHighlighter();
        else if (masks.contains(QLatin1String("*.pdf")))
            name = QStringLiteral("Text");
        fileTypes.push_back({ masks, WithoutMSDOS(name) });
    }
    const QString defaultName = WithoutMSDOS(options->DefaultHighlighter());
    std::map<QString, QByteArray> definitions;
    // Types that share a highlighter have its definition read once. A missing or empty stream
    // leaves no entry, which Definition later answers with nullptr.
    auto take = [&](const QString& AName) {
        if (definitions.count(AName))
            return;
        std::unique_ptr<QIODevice> stream = LanguageDataModule()->CreateHighlighterStream(AName);
        if (stream && stream->size() > 0)
            definitions[AName] = stream->readAll();
    };
    for (const TFileType& type : fileTypes)
        take(type.Highlighter);
    take(defaultName);
    return std::make_shared<TCommentHighlighterSource>(std::move(fileTypes), defaultName, std::move(definitions));
}

QString TCommentHighlighterSource::HighlighterName(const QString& AFilename) const
{
    const QString extension = LowerExtension(AFilename);
    // The first type whose masks match wins, so the order of the types in the options counts. A
    // name without an extension goes straight to the default.
    if (!extension.isEmpty())
        for (const TFileType& type : FFileTypes)
            if (IsExtInFileMasks(extension, type.Masks))
                return type.Highlighter;
    return FDefaultHighlighter;
}

// The pointer leads into the map and is valid only as long as this source lives.
const QByteArray* TCommentHighlighterSource::Definition(const QString& AName) const
{
    const auto found = FDefinitions.find(AName);
    return found == FDefinitions.end() ? nullptr : &found->second;
}

TCommentHighlighters::TCommentHighlighters(std::shared_ptr<const TCommentHighlighterSource> ASource)
    : FSource(std::move(ASource))
{
}

// Defined here because the header only forward-declares TInkoryHighlighter, and destroying the map
// needs the complete type.
TCommentHighlighters::~TCommentHighlighters() = default;

TInkoryHighlighter* TCommentHighlighters::ForFile(const QString& AFilename)
{
    if (!FSource)
        return nullptr;
    const QString name = FSource->HighlighterName(AFilename);
    auto found = FHighlighters.find(name);
    // A stored nullptr is returned as well, so a missing or broken definition is not tried again
    // for every file.
    if (found != FHighlighters.end())
        return found->second.get();
    std::unique_ptr<TInkoryHighlighter> highlighter;
    if (const QByteArray* definition = FSource->Definition(name)) {
        highlighter = std::make_unique<TInkoryHighlighter>();
        // QBuffer wants a byte array it may modify, while the shared definition is const; the copy
        // shares its data until written to.
        QByteArray bytes = *definition;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            highlighter->LoadFromStream(&buffer, name);
        } catch (const std::exception&) {
            highlighter.reset(); // a broken definition: comments are not recognised
        }
        if (highlighter && !highlighter->Loaded())
            highlighter.reset();
    }
    // Taken before the move empties the local pointer. The map stays the owner, so callers must
    // not delete the highlighter or use it after this object is gone.
    TInkoryHighlighter* result = highlighter.get();
    FHighlighters[name] = std::move(highlighter);
    return result;
}
