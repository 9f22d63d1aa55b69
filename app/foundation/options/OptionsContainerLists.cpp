// The container's lists: file types, highlight-line rules and snippets.
#include "app/foundation/options/OptionsContainer.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/FileTypeTexts.h"
#include "platform/encoding/Encoding.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Turns the out-parameter of GetDataFilename into a return value, so a path can be used directly
// in an expression. File types and highlight rules share the dfIni file; snippets have dfSnippets
// to themselves.
QString DataFilename(int AKind)
{
    QString filename;
    GetDataFilename(AKind, QString(), filename);
    return filename;
}

// Prefixes of numbered sections: the first rule is in HighlightLine0, the next in HighlightLine1,
// and snippets follow the same scheme. The readers count up until a number is missing, so the
// writers must number from 0 without gaps.
const QString HighlightLineSection = QStringLiteral("HighlightLine");
const QString SnippetSection = QStringLiteral("Snippet");

} // namespace

// Fills FFileTypes with the built-in entries as Name=Text, leaving out the last
// FileTypeOtherFilterCount texts. Overrides applied earlier are lost here, so
// ApplyFileTypeOverrides has to run after this method.
void TOptionsContainer::BuildFileTypes()
{
    FFileTypes.clear();
    const QList<TFileTypeText> texts = FileTypeTexts();
    for (int i = 0; i < texts.size() - FileTypeOtherFilterCount; ++i)
        FFileTypes.append(texts[i].Name + u'=' + texts[i].Text);
    // Emptied together with the file types, so that it holds nothing from before the rebuild.
    FSupportedFileExtensions.clear();
}

// Replaces the text of file types already in the list; a name that matches none is ignored, so the
// ini section cannot add a type. The match folds case but the stored name keeps its spelling:
// Foo=*.a with the entry foo=*.b becomes Foo=*.b. If two entries carry the same name, the later
// one wins.
void TOptionsContainer::ApplyFileTypeOverrides()
{
    TIniFile ini(DataFilename(dfIni));
    QStringList overrides;
    ini.ReadSectionValues(QStringLiteral("FileTypes"), overrides);
    for (const QString& entry : overrides) {
        const int equals = entry.indexOf(u'=');
        // Skips a line without "=" (index -1) and one with an empty name (index 0).
        if (equals <= 0)
            continue;
        const QString name = entry.left(equals);
        for (QString& fileType : FFileTypes)
            if (fileType.left(fileType.indexOf(u'=')).compare(name, Qt::CaseInsensitive) == 0)
                fileType = fileType.left(fileType.indexOf(u'=') + 1) + entry.mid(equals + 1);
    }
}

// Loads rules from section 0 upwards and stops at the first missing number: with sections 0, 1 and
// 3, two rules are loaded. The list is cleared before the file check, so a missing file means no
// rules.
void TOptionsContainer::ReadHighlightLines()
{
    FHighlightLineList.clear();
    const QString filename = DataFilename(dfIni);
    if (!QFileInfo::exists(filename))
        return;
    TIniFile ini(filename);
    for (int i = 0; ini.SectionExists(HighlightLineSection + QString::number(i)); ++i) {
        const QString section = HighlightLineSection + QString::number(i);
        THighlightLineRecord rule;
        rule.HighlighterName = ini.ReadString(section, QStringLiteral("HighlighterName"), QString());
        rule.Pattern = ini.ReadString(section, QStringLiteral("Pattern"), QString());
        rule.Background = ini.ReadString(section, QStringLiteral("Background"), QString());
        rule.Foreground = ini.ReadString(section, QStringLiteral("Foreground"), QString());
        rule.IgnoreCase = ini.ReadBoolean(section, QStringLiteral("IgnoreCase"), true);
        FHighlightLineList.push_back(rule);
    }
}

// Erases the old rule sections and writes the list anew from number 0, so sections of deleted
// rules do not linger. Returns true when the file was saved and also when there was nothing to
// save.
bool TOptionsContainer::WriteHighlightLine()
{
    TIniFile ini(DataFilename(dfIni));
    // Every numbered rule section goes, also those behind a gap: a rule left there would
    // come back as soon as the rules before it fill the gap again.
    QStringList sections;
    ini.ReadSections(sections);
    // Anchored at both ends: highlightline12 matches, while a section called HighlightLine or
    // HighlightLineColors stays. Static, so the pattern is built once.
    static const QRegularExpression numbered(
        QStringLiteral("^HighlightLine\\d+$"), QRegularExpression::CaseInsensitiveOption);
    // The names were collected beforehand, so erasing sections does not disturb this walk.
    for (const QString& section : sections)
        if (numbered.match(section).hasMatch())
            ini.EraseSection(section);
    for (size_t i = 0; i < FHighlightLineList.size(); ++i) {
        const QString section = HighlightLineSection + QString::number(i);
        const THighlightLineRecord& rule = FHighlightLineList[i];
        ini.WriteString(section, QStringLiteral("HighlighterName"), rule.HighlighterName);
        ini.WriteString(section, QStringLiteral("Pattern"), rule.Pattern);
        ini.WriteString(section, QStringLiteral("Background"), rule.Background);
        ini.WriteString(section, QStringLiteral("Foreground"), rule.Foreground);
        ini.WriteBoolean(section, QStringLiteral("IgnoreCase"), rule.IgnoreCase);
    }
    if (!ini.Modified())
        return true;
    const bool saved = ini.FlushBuffers(false, false);
    if (!saved)
        ini.Clear(); // reported already; nothing more to write at destruction
    return saved;
}

// Here the file check comes before the clear, so a missing file leaves the snippets in memory as
// they were. The key names must stay equal to those in WriteSnippets, since a key that is not
// found silently yields its default.
void TOptionsContainer::ReadSnippets()
{
    const QString filename = DataFilename(dfSnippets);
    if (!QFileInfo::exists(filename))
        return;
    FSnippetList.clear();
    // Has to be the encoding that WriteSnippets uses for the same file.
    TIniFile ini(filename, TEncoding::Unicode());
    for (int i = 0; ini.SectionExists(SnippetSection + QString::number(i)); ++i) {
        const QString section = SnippetSection + QString::number(i);
        auto readInt = [&](const char* AKey, int ADefault) {
            return ini.ReadInteger(section, QString::fromLatin1(AKey), ADefault);
        };
        TSnippetRecord snippet;
        snippet.Description = ini.ReadString(section, QStringLiteral("Description"), QString());
        snippet.ExecuteWith = readInt("ExecuteWith", -1);
        snippet.GroupName = ini.ReadString(section, QStringLiteral("GroupName"), QString());
        snippet.HighlighterName = ini.ReadString(section, QStringLiteral("HighlighterName"), QString());
        snippet.Keyword = ini.ReadString(section, QStringLiteral("Keyword"), QString());
        snippet.PositionActive = ini.ReadBoolean(section, QStringLiteral("PositionActive"), false);
        // Columns and rows fall back to 1, so a section without position keys gives column 1, row
        // 1.
        snippet.Position = { readInt("PositionColumn", 1), readInt("PositionRow", 1) };
        snippet.SelectionActive = ini.ReadBoolean(section, QStringLiteral("SelectionActive"), false);
        snippet.SelectionFrom = { readInt("SelectionFromColumn", 1), readInt("SelectionFromRow", 1) };
        snippet.SelectionTo = { readInt("SelectionToColumn", 1), readInt("SelectionToRow", 1) };
        // Shortcuts are stored as text; ShortCutToText does the reverse when writing.
        snippet.ShortCut = TextToShortCut(ini.ReadString(section, QStringLiteral("ShortCut"), QString()));
        ini.ReadStrings(section, QStringLiteral("Snippet"), snippet.Snippet);
        FSnippetList.push_back(std::move(snippet));
    }
}

// The whole file is built in memory and replaces the old one in one atomic write, so a
// failure leaves every snippet the user had.
bool TOptionsContainer::WriteSnippets()
{
    // Without a file name no old sections come in, so deleted snippets disappear without an erase
    // pass like the one in WriteHighlightLine.
    TIniFile ini(QString(), TEncoding::Unicode());
    for (size_t i = 0; i < FSnippetList.size(); ++i) {
        const QString section = SnippetSection + QString::number(i);
        const TSnippetRecord& snippet = FSnippetList[i];
        auto writeInt
            = [&](const char* AKey, int AValue) { ini.WriteInteger(section, QString::fromLatin1(AKey), AValue); };
        ini.WriteString(section, QStringLiteral("Description"), snippet.Description);
        writeInt("ExecuteWith", snippet.ExecuteWith);
        ini.WriteString(section, QStringLiteral("GroupName"), snippet.GroupName);
        ini.WriteString(section, QStringLiteral("HighlighterName"), snippet.HighlighterName);
        ini.WriteString(section, QStringLiteral("Keyword"), snippet.Keyword);
        ini.WriteString(section, QStringLiteral("ShortCut"), ShortCutToText(snippet.ShortCut));
        ini.WriteBoolean(section, QStringLiteral("PositionActive"), snippet.PositionActive);
        writeInt("PositionColumn", snippet.Position.Column);
        writeInt("PositionRow", snippet.Position.Row);
        ini.WriteBoolean(section, QStringLiteral("SelectionActive"), snippet.SelectionActive);
        writeInt("SelectionFromColumn", snippet.SelectionFrom.Column);
        writeInt("SelectionFromRow", snippet.SelectionFrom.Row);
        writeInt("SelectionToColumn", snippet.SelectionTo.Column);
        writeInt("SelectionToRow", snippet.SelectionTo.Row);
        ini.WriteStrings(section, QStringLiteral("Snippet"), snippet.Snippet);
    }
    // The target is named only after all sections are in place, so the flush below is the first
    // that concerns the real snippet file.
    ini.Rename(DataFilename(dfSnippets), false);
    const bool saved = ini.FlushBuffers(false, true);
    ini.Clear(); // written, or reported: nothing more to write at destruction
    return saved;
}
