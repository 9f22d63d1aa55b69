/*
 * Serves the application's texts by name or index from holders that are filled with built-in
 * English when the module is constructed. ReadLanguageFile overwrites item texts in place from a
 * language file, after which ApplyFixedTexts copies a chosen set to the editor control and sees
 * that a Qt translator is installed. Getters look in the holders on each call and so return the
 * current texts, whereas the GetP methods return kept copies that do not follow a later language
 * change. Highlighter definitions and colour themes are handed out as in-memory streams, with a
 * file in a theme folder taking precedence over the built-in theme.
 */
#include "app/foundation/LanguageDataModule.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageBuiltinTexts.h"
#include "app/foundation/LanguageTranslator.h"
#include "inkory/core/util/InkoryTexts.h"
#include "platform/encoding/Encoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <list>
#include <utility>

namespace {
// Both folders end in a slash because names are appended to them directly.
const QString HighlighterResources = QStringLiteral(":/scrivelle/Highlighters/");
const QString ThemeResources = QStringLiteral(":/scrivelle/Themes/");

TMyMultiStringHolder* CreateHolder(QObject* AOwner, const std::vector<TBuiltinText>& ATexts)
{
    auto* holder = new TMyMultiStringHolder(AOwner);
    for (const TBuiltinText& text : ATexts) {
        TMyMultiStringHolderCollectionItem* item = holder->MultipleStrings()->Add();
        item->SetName(QString::fromUtf16(text.Name));
        QStringList lines { QString::fromUtf16(text.Text) };
        // The extra empty string adds the empty last line. The trimming getters strip it again, so
        // it matters only to code that reads the holder directly.
        if (text.TrailingEmptyLine)
            lines << QString();
        item->SetStrings(lines);
    }
    return holder;
}

// A resource that cannot be opened reads as empty text, which later becomes an empty stream and
// not an error.
QString ReadResourceText(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Built-in definitions are large: each item reads its resource on first use.
TMyMultiStringHolder* CreateResourceHolder(QObject* AOwner, const QStringList& ANames, const QString& AFolder)
{
    auto* holder = new TMyMultiStringHolder(AOwner);
    for (const QString& name : ANames) {
        TMyMultiStringHolderCollectionItem* item = holder->MultipleStrings()->Add();
        item->SetName(name);
        // The lambda holds its own copy of the full path, since the loop variable and AFolder are
        // gone by the time the text is first asked for.
        item->SetTextSource([path = AFolder + name + QLatin1String(".json")] { return ReadResourceText(path); });
    }
    return holder;
}

// The data must be set before the buffer is opened, as QBuffer does not accept setData while open.
// Empty bytes still give an open stream, so callers get a valid pointer that reads nothing.
std::unique_ptr<QIODevice> OpenedBuffer(const QByteArray& ABytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(ABytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// The UTF-8 form of a built-in definition or theme. Every file opened asks for one of
// the same few texts, each tens of kilobytes: the last conversions are kept and handed
// out again while the text is the same.
QByteArray Utf8Of(const QString& AText)
{
    constexpr std::size_t KeptTexts = 16;
    // One list per thread, so no lock is needed; each thread that converts texts keeps up to 16 of
    // its own.
    thread_local std::list<std::pair<QString, QByteArray>> kept; // most recently used first
    // The tests run from cheap to costly: sizes first, then the data pointer, which matches when
    // both strings share one buffer, and a full comparison only after that.
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first.size() == AText.size() && (it->first.constData() == AText.constData() || it->first == AText)) {
            // splice relinks the node without copying it and leaves the iterator valid, so it can
            // still be read on the next line.
            kept.splice(kept.begin(), kept, it);
            return it->second;
        }
    // A seventeenth distinct text pushes out the one unused for longest. Byte arrays already
    // returned share their data by reference count and survive that.
    kept.emplace_front(AText, AText.toUtf8());
    if (kept.size() > KeptTexts)
        kept.pop_back();
    return kept.front().second;
}

// A theme file in whatever encoding its mark names (UTF-8 when none and the bytes
// are valid UTF-8, else the ANSI code page), handed out as UTF-8.
QByteArray ReadTextFileAsUtf8(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    TEncoding* encoding = nullptr;
    // The result is the length of the encoding mark, 0 when there is none; UTF-8 is passed as the
    // default for that case.
    const int mark = TEncoding::GetBufferEncoding(bytes, encoding, TEncoding::UTF8());
    // Decoding puts U+FFFD where bytes are not valid UTF-8. A lone byte E9 before a plain letter,
    // for example, fails this test and sends the file on to the ANSI code page, while valid bytes
    // are returned without conversion.
    if (mark == 0 && encoding == TEncoding::UTF8() && !QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
        return bytes;
    if (mark == 0 && encoding == TEncoding::UTF8())
        encoding = TEncoding::ANSI();
    // The mark is cut off before decoding, so it does not end up as a character in front of the
    // JSON.
    return encoding->GetString(bytes.mid(mark)).toUtf8();
}
} // namespace

// Resources of a static library are registered by hand; outside any namespace, as
// Q_INIT_RESOURCE declares the registration function where it stands.
static void InitBuiltinResources()
{
    // The static local makes the registration run once per process, however many modules are
    // constructed.
    static const bool done = [] {
        Q_INIT_RESOURCE(LanguageBuiltinData);
        return true;
    }();
    (void)done;
}

QString TrimLanguageText(const QString& AText)
{
    qsizetype first = 0, last = AText.size();
    // Cuts code units up to U+0020, which includes tabs, line breaks and NUL but not the no-break
    // space. "\t Save \n" has 8 units: first stops at 2, last at 6, and the 4 units between
    // remain. For a blank text the two meet and the result is empty.
    while (first < last && AText[first].unicode() <= u' ')
        ++first;
    while (last > first && AText[last - 1].unicode() <= u' ')
        --last;
    return AText.mid(first, last - first);
}

bool IsPlainDataName(const QString& AName)
{
    // Callers join the name to a folder and an extension, so a separator would lead to a different
    // folder. Two dots in a row are refused anywhere, even in "a..b".
    return !AName.trimmed().isEmpty() && !AName.contains(u'/') && !AName.contains(u'\\')
        && !AName.contains(QLatin1String("..")) && !AName.contains(QChar(0));
}

TLanguageDataModule::TLanguageDataModule(QObject* AOwner)
    : QObject(AOwner)
    , FYesOrNo(CreateHolder(this, BuiltinYesOrNoTexts))
    , FMessage(CreateHolder(this, BuiltinMessageTexts))
    , FErrorMessage(CreateHolder(this, BuiltinErrorMessageTexts))
    , FWarningMessage(CreateHolder(this, BuiltinWarningMessageTexts))
    , FConstant(CreateHolder(this, BuiltinConstantTexts))
    , FConvertConstant(CreateHolder(this, BuiltinConvertConstantTexts))
    , FFileTypes(CreateHolder(this, BuiltinFileTypeTexts))
    , FColorConstant(CreateHolder(this, BuiltinColorConstantTexts))
    , FDialogConstant(CreateHolder(this, BuiltinDialogConstantTexts))
    , FHighlighterColorTheme(CreateResourceHolder(this, BuiltinColorThemeNames, ThemeResources))
    , FHighlighter(CreateResourceHolder(this, BuiltinHighlighterNames, HighlighterResources))
    , FGoogleLanguages(CreateHolder(this, BuiltinGoogleLanguages))
{
    // Registering after the resource holders are built is early enough, because their items only
    // remember paths and read nothing until a text is requested.
    InitBuiltinResources();
}

TLanguageDataModule::~TLanguageDataModule()
{
    // The translator was given this module, so it is taken out of Qt before the members are
    // destroyed. At exit the application object may already be gone, and then there is nothing to
    // remove it from.
    if (FTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(FTranslator.get());
}

QString TLanguageDataModule::GetYesOrNoMessage(const QString& AName) const
{
    // The holder keeps the raw text and trimming is done on each call; the other getters by name
    // work the same way.
    return TrimLanguageText(FYesOrNo->GetStringByName(AName));
}

QString TLanguageDataModule::GetMessage(const QString& AName) const
{
    return TrimLanguageText(FMessage->GetStringByName(AName));
}

QString TLanguageDataModule::GetErrorMessage(const QString& AName) const
{
    return TrimLanguageText(FErrorMessage->GetStringByName(AName));
}

QString TLanguageDataModule::GetWarningMessage(const QString& AName) const
{
    return TrimLanguageText(FWarningMessage->GetStringByName(AName));
}

QString TLanguageDataModule::GetConstant(const QString& AName) const
{
    return TrimLanguageText(FConstant->GetStringByName(AName));
}

QString TLanguageDataModule::GetConvertConstant(const QString& AName) const
{
    return TrimLanguageText(FConvertConstant->GetStringByName(AName));
}

QString TLanguageDataModule::GetFileTypes(const QString& AName) const
{
    return TrimLanguageText(FFileTypes->GetStringByName(AName));
}

QString TLanguageDataModule::GetGoogleLanguageNameByIndex(int AIndex) const
{
    const TMyMultiStringHolderCollection* items = FGoogleLanguages->MultipleStrings();
    // In this holder the item's name is the language name and its text is the service's code, so
    // one index passed here and to GetGoogleLanguageByIndex gives a matching pair.
    return AIndex >= 0 && AIndex < items->Count() ? TrimLanguageText(items->GetItem(AIndex)->Name()) : QString();
}

QString TLanguageDataModule::GetGoogleLanguageByIndex(int AIndex) const
{
    return TrimLanguageText(ItemText(FGoogleLanguages, AIndex));
}

QString TLanguageDataModule::GetGoogleLanguageByName(const QString& AName) const
{
    return TrimLanguageText(FGoogleLanguages->GetStringByName(AName));
}

// Returns the text untrimmed, so callers trim it themselves. An index of -1 or one equal to the
// count gives an empty string.
QString TLanguageDataModule::ItemText(const TMyMultiStringHolder* AHolder, int AIndex) const
{
    const TMyMultiStringHolderCollection* items = AHolder->MultipleStrings();
    return AIndex >= 0 && AIndex < items->Count() ? items->GetItem(AIndex)->Text() : QString();
}

const QString& TLanguageDataModule::Keep(const QString& AText)
{
    // insert returns the existing element when an equal text is already kept, otherwise the new
    // one. Elements must not be erased or the set cleared while the module lives, since callers
    // hold references into it. After a language change the new texts are added beside the old.
    return *FHookedConstantsList.insert(AText).first;
}

const QString& TLanguageDataModule::GetPAskYesOrNo(const QString& AName)
{
    return Keep(GetYesOrNoMessage(AName));
}

const QString& TLanguageDataModule::GetPConstant(const QString& AName)
{
    return Keep(GetConstant(AName));
}

const QString& TLanguageDataModule::GetPErrorMessage(const QString& AName)
{
    return Keep(GetErrorMessage(AName));
}

const QString& TLanguageDataModule::GetPMessage(const QString& AName)
{
    return Keep(GetMessage(AName));
}

const QString& TLanguageDataModule::GetPColor(int AIndex)
{
    // An index outside the list yields a reference to a kept empty string, so the result can be
    // used without a check.
    return Keep(TrimLanguageText(ItemText(FColorConstant, AIndex)));
}

const QString& TLanguageDataModule::GetPDialog(int AIndex)
{
    // The index is the position in BuiltinDialogConstantTexts, so inserting an entry there shifts
    // the numbers callers use.
    return Keep(TrimLanguageText(ItemText(FDialogConstant, AIndex)));
}

QStringList TLanguageDataModule::GetHighlighters() const
{
    QStringList result;
    const TMyMultiStringHolderCollection* items = FHighlighter->MultipleStrings();
    for (int i = 0; i < items->Count(); ++i) {
        const QString& name = items->GetItem(i)->Name();
        // Only the existence of the resource is tested; asking the item for its text would load
        // every definition just to list the names.
        if (QFile::exists(HighlighterResources + name + QLatin1String(".json")))
            result << name;
    }
    return result;
}

QStringList TLanguageDataModule::GetHighlighterColors() const
{
    QStringList result;
    const TMyMultiStringHolderCollection* items = FHighlighterColorTheme->MultipleStrings();
    for (int i = 0; i < items->Count(); ++i) {
        const QString& name = items->GetItem(i)->Name();
        if (QFile::exists(ThemeResources + name + QLatin1String(".json")))
            result << name;
    }
    for (const QString& folder : ThemeFolders())
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            // Only the last extension is dropped: "My.Theme.json" gives "My.Theme", while ".json"
            // gives an empty name and is skipped. A file that differs from a listed name only in
            // case adds no second entry.
            const QString name = file.completeBaseName();
            if (!name.isEmpty() && !result.contains(name, Qt::CaseInsensitive))
                result << name;
        }
    std::sort(result.begin(), result.end(),
        [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return result;
}

std::unique_ptr<QIODevice> TLanguageDataModule::CreateHighlighterStream(const QString& AName) const
{
    // Looking up the text makes the item read its resource if it has not done so yet; repeated
    // requests then share one UTF-8 conversion.
    return OpenedBuffer(Utf8Of(FHighlighter->GetStringByName(AName)));
}

std::unique_ptr<QIODevice> TLanguageDataModule::CreateHighlighterColorStream(const QString& AName) const
{
    // The check comes before the name is used in a path. A refused name gets an open, empty
    // stream, as an unknown one does.
    if (!IsPlainDataName(AName))
        return OpenedBuffer(QByteArray());
    // The first folder that holds the file wins. Such files are read anew on each call and bypass
    // the cache of conversions, so an edited theme shows up the next time it is opened.
    for (const QString& folder : ThemeFolders()) {
        const QString fileName = folder + AName + QLatin1String(".json");
        if (QFileInfo(fileName).isFile())
            return OpenedBuffer(ReadTextFileAsUtf8(fileName));
    }
    return OpenedBuffer(Utf8Of(FHighlighterColorTheme->GetStringByName(AName)));
}

void TLanguageDataModule::ReadLanguageFile(const QString& ALanguage)
{
    if (!IsPlainDataName(ALanguage))
        return;
    const QString fileName = FindLanguageFile(ALanguage, QStringLiteral(".lng"));
    if (fileName.isEmpty())
        return;
    {
        TIniFile file(fileName, TEncoding::Unicode());
        // Pairs each holder with its section in the file. The machine-translation languages,
        // highlighters and themes are not listed, so a language file cannot change them.
        const std::pair<TMyMultiStringHolder*, const char*> sections[] = {
            { FYesOrNo, "AskYesOrNo" },
            { FMessage, "Message" },
            { FErrorMessage, "ErrorMessage" },
            { FWarningMessage, "WarningMessage" },
            { FConstant, "Constant" },
            { FConvertConstant, "ConvertConstant" },
            { FFileTypes, "FileTypes" },
            { FColorConstant, "ColorConstant" },
            { FDialogConstant, "DialogConstant" },
        };
        for (const auto& [holder, section] : sections) {
            TMyMultiStringHolderCollection* items = holder->MultipleStrings();
            // The walk goes over the items, not the file's keys, so a key with no matching item is
            // ignored.
            for (int i = 0; i < items->Count(); ++i) {
                TMyMultiStringHolderCollectionItem* item = items->GetItem(i);
                const QString value = file.ReadString(QLatin1String(section), item->Name(), QString());
                // An empty value counts as a missing key and leaves the item's present text. After
                // an earlier language was read, that is the earlier language's text and not the
                // English one.
                if (!value.isEmpty())
                    item->SetStrings({ value });
            }
        }
    }
    // Has to follow the loop, since it reads the new texts through the getters. The early returns
    // above skip it, so a language without a file changes nothing.
    ApplyFixedTexts();
}

// The texts of Qt's own dialogs are answered live by the translator; the editor
// control keeps its own table, refilled here.
void TLanguageDataModule::ApplyFixedTexts()
{
    // Texts are looked up now and copied, so this must run again after each change of language.
    // Most come from the constants, but the two search messages are in the question list and the
    // clipboard and resource messages in the error list. A new editor text needs a row here to be
    // translated.
    const std::pair<TInkoryText, QString> texts[] = {
        { itInvalidName, GetConstant(QStringLiteral("InvalidName")) },
        { itRename, GetConstant(QStringLiteral("Rename")) },
        { itRenameFailed, GetConstant(QStringLiteral("RenameFailed")) },
        { itTopLine, GetConstant(QStringLiteral("TopLine")) },
        { itSearchStringNotFound, GetYesOrNoMessage(QStringLiteral("SearchStringNotFound")) },
        { itSearchMatchNotFound, GetYesOrNoMessage(QStringLiteral("SearchMatchNotFound")) },
        { itPosition, GetConstant(QStringLiteral("Position")) },
        { itSnippet, GetConstant(QStringLiteral("Snippet")) },
        { itKeyword, GetConstant(QStringLiteral("Keyword")) },
        { itText, GetConstant(QStringLiteral("Text")) },
        { itCannotOpenClipboard, GetErrorMessage(QStringLiteral("CannotOpenClipboard")) },
        { itOutOfResources, GetErrorMessage(QStringLiteral("OutOfResources")) },
        { itLength, GetConstant(QStringLiteral("Length")) },
        { itLineCount, GetConstant(QStringLiteral("LineCount")) },
        { itWordCount, GetConstant(QStringLiteral("WordCount")) },
        { itCharacterCount, GetConstant(QStringLiteral("CharacterCount")) },
        { itInsert, GetConstant(QStringLiteral("Insert")) },
        { itOverwrite, GetConstant(QStringLiteral("Overwrite")) },
        { itReadOnly, GetConstant(QStringLiteral("ReadOnly")) },
        { itAutoSave, GetConstant(QStringLiteral("AutoSave")) },
        { itModified, GetConstant(QStringLiteral("Modified")) },
        { itLoadingFile, GetConstant(QStringLiteral("LoadingFile")) },
        { itProcessingFile, GetConstant(QStringLiteral("ProcessingFile")) },
        { itBookmarkYellow, GetConstant(QStringLiteral("Yellow")) },
        { itBookmarkRed, GetConstant(QStringLiteral("Red")) },
        { itBookmarkGreen, GetConstant(QStringLiteral("Green")) },
        { itBookmarkBlue, GetConstant(QStringLiteral("Blue")) },
        { itBookmarkPurple, GetConstant(QStringLiteral("Purple")) },
    };
    for (const auto& [id, text] : texts)
        SetInkoryText(id, text);
    // Installed once and reused for later languages. installTranslator does not take ownership, so
    // FTranslator keeps it alive. Without an application object the step is skipped and tried
    // again at the next language file.
    if (!FTranslator && QCoreApplication::instance()) {
        FTranslator = std::make_unique<TLanguageTranslator>(this);
        QCoreApplication::installTranslator(FTranslator.get());
    }
}

TLanguageDataModule* LanguageDataModule()
{
    // The first call must not come from another file's static initialiser: the constructor reads
    // text tables and folder names that are themselves set up during static initialisation, in no
    // fixed order between files.
    static TLanguageDataModule module;
    return &module;
}

QString LanguageConstant(const char* AName, const char* AEnglish)
{
    const QString text = LanguageDataModule()->GetConstant(QString::fromUtf8(AName));
    // GetConstant trims, so a constant made up only of blanks counts as absent too and gives the
    // English text.
    return text.isEmpty() ? QString::fromUtf8(AEnglish) : text;
}

QString LanguageConstant(const QString& AName, const QString& AEnglish)
{
    const QString text = LanguageDataModule()->GetConstant(AName);
    return text.isEmpty() ? AEnglish : text;
}
