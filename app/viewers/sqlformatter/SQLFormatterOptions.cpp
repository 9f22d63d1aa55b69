/*
 * Holds the SQL formatter's configuration in two forms and converts one into the other. The
 * container keeps the user's persisted settings, described in one table that gives each its key,
 * default text, getter and setter; loading and saving go through TIniPersist.
 * CreateSQLFormatterOptions then copies a container into a fresh options object for one run,
 * converting some values on the way, so later changes to the settings do not reach options already
 * created. The container used by default is a single process-wide instance, made on demand and
 * released by FreeSQLFormatterOptionsContainer. A separate lookup maps a highlighter's name to a
 * dialect.
 */
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"

#include "app/foundation/FileUtils.h"

namespace {

const char* const Section = "SQLFormatter";
// An indentation wider than this comes from a damaged settings file, not from a user.
constexpr int MaxIndentLength = 100;

// The holder is returned by reference so that the accessor can fill it and the release function
// can empty the same pointer. Being a local static, it is set up at the first call and starts out
// null.
std::unique_ptr<TSQLFormatterOptionsContainer>& ContainerInstance()
{
    static std::unique_ptr<TSQLFormatterOptionsContainer> instance;
    return instance;
}

QString MainSettingsFile()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

} // namespace

// The name is cut down to its dialect word and compared by suffix, with case respected. "SQL
// (MySQL)" loses its bracket, ends with "MySQL" and gives dbMySQL; "SQL (mysql)" matches no row
// and gives dbStandard, as does an empty name.
TDatabase DatabaseFromHighlighterName(const QString& AName)
{
    // The first matching row wins. No suffix here is the tail of another, so the order does not
    // matter yet; a new word that ends a longer one, such as "SQL", has to come after it.
    static const struct {
        const char* Suffix;
        TDatabase Database;
    } names[] = { { "Standard", dbStandard }, { "Firebird", dbFirebird }, { "Informix", dbInformix },
        { "InterBase", dbInterbase }, { "MariaDB", dbMariaDB }, { "MySQL", dbMySQL }, { "Oracle", dbOracle },
        { "PostgreSQL", dbPostgreSQL }, { "SQLite", dbSQLite }, { "Sybase", dbSybase }, { "Transact", dbTransact } };
    // Highlighter names may close with a bracket: "SQL (MySQL)".
    QString name = AName.trimmed();
    while (name.endsWith(u')') || name.endsWith(u']'))
        name.chop(1);
    for (const auto& entry : names)
        if (name.endsWith(QLatin1String(entry.Suffix)))
            return entry.Database;
    return dbStandard;
}

// These defaults differ from those in the container's key table: ExpandInLists and
// ExpandInsertStatements are on here and off there, and the indent is a tab here and two spaces
// there. Options built directly therefore hold other values than options built by
// CreateSQLFormatterOptions, even when the user has changed nothing.
TSQLFormatterOptions::TSQLFormatterOptions(QObject* AOwner)
    : TPersistent(AOwner)
{
    FAlignKeywordsRightInStatements = true;
    FBreakJoinOnSections = false;
    FExpandBetweenConditions = true;
    FExpandBooleanExpressions = true;
    FExpandCaseStatements = true;
    FExpandCommaLists = true;
    FExpandInLists = true;
    FExpandInsertStatements = true;
    FExpandJoinOnBooleanExpressions = true;
    FExpandGroupByClause = false;
    FExpandOrderByClause = false;
    FIndentString = QStringLiteral("\t");
    // Upper case for keywords and parameters, lower case for labels; the other case fields keep
    // the 0 from their declarations.
    FCaseKeyword = 0;
    FCaseLabel = 1;
    FCaseParameter = 0;
    // CreateSQLFormatterOptions does not set this width, the two line break counts or
    // FSpacesPerTab, so options made by it start with the values given here.
    FMaxLineWidth = 999;
    FNewClauseLineBreaks = 1;
    FNewStatementLineBreaks = 2;
    FRightPadColumnNames = true;
    FSpaceAfterExpandedComma = false;
    FSpacesPerTab = 2;
    FTrailingCommas = true;
}

// Copies field by field, so a new option must be added here by hand or it is silently dropped from
// copies.
void TSQLFormatterOptions::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TSQLFormatterOptions*>(ASource);
    // The cast gives null both for a null source and for one of another class; the base class
    // decides what happens then.
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    FAlignKeywordsRightInStatements = source->FAlignKeywordsRightInStatements;
    FBreakJoinOnSections = source->FBreakJoinOnSections;
    FCaseColumn = source->FCaseColumn;
    FCaseDomain = source->FCaseDomain;
    FCaseFunction = source->FCaseFunction;
    FCaseKeyword = source->FCaseKeyword;
    FCaseLabel = source->FCaseLabel;
    FCasePackage = source->FCasePackage;
    FCaseParameter = source->FCaseParameter;
    FCaseProcedure = source->FCaseProcedure;
    FCaseSystemTable = source->FCaseSystemTable;
    FCaseTable = source->FCaseTable;
    FCaseView = source->FCaseView;
    FExpandBetweenConditions = source->FExpandBetweenConditions;
    FExpandBooleanExpressions = source->FExpandBooleanExpressions;
    FExpandCaseStatements = source->FExpandCaseStatements;
    FExpandCommaLists = source->FExpandCommaLists;
    FExpandGroupByClause = source->FExpandGroupByClause;
    FExpandInLists = source->FExpandInLists;
    FExpandInsertStatements = source->FExpandInsertStatements;
    FExpandJoinOnBooleanExpressions = source->FExpandJoinOnBooleanExpressions;
    FExpandOrderByClause = source->FExpandOrderByClause;
    FIndentString = source->FIndentString;
    FMaxLineWidth = source->FMaxLineWidth;
    FNewClauseLineBreaks = source->FNewClauseLineBreaks;
    FNewStatementLineBreaks = source->FNewStatementLineBreaks;
    FRightPadColumnNames = source->FRightPadColumnNames;
    FSpaceAfterExpandedComma = source->FSpaceAfterExpandedComma;
    FSpacesPerTab = source->FSpacesPerTab;
    FTrailingCommas = source->FTrailingCommas;
}

TSQLFormatterOptionsContainer::TSQLFormatterOptionsContainer(QObject* AOwner)
    : TPersistent(AOwner)
{
    // Without a settings file nothing else loads the container; its key table's
    // defaults are the user's settings then, never all-zero values.
    TIniPersist::NoIniFile(this);
}

// One row per setting, and the only place where a key, its default and its accessors are tied
// together. Assign walks the same rows, so a property declared without a row is not copied.
// Defaults are written as text, such as "2" for the integer IndentLength and "False" for a flag.
const TIniValues& TSQLFormatterOptionsContainer::IniValues()
{
    using C = TSQLFormatterOptionsContainer;
    static const TIniValues values = {
        IniValue(Section, "AlwaysVisible", "False", &C::AlwaysVisible, &C::SetAlwaysVisible),
        IniValue(Section, "SelectSQLHighlighter", "False", &C::SelectSQLHighlighter, &C::SetSelectSQLHighlighter),
        IniValue(Section, "AlignKeywordsRightInStatements", "True", &C::AlignKeywordsRightInStatements,
            &C::SetAlignKeywordsRightInStatements),
        IniValue(Section, "BreakJoinOnSections", "False", &C::BreakJoinOnSections, &C::SetBreakJoinOnSections),
        IniValue(
            Section, "ExpandBetweenConditions", "True", &C::ExpandBetweenConditions, &C::SetExpandBetweenConditions),
        IniValue(
            Section, "ExpandBooleanExpressions", "True", &C::ExpandBooleanExpressions, &C::SetExpandBooleanExpressions),
        IniValue(Section, "ExpandCaseStatements", "True", &C::ExpandCaseStatements, &C::SetExpandCaseStatements),
        IniValue(Section, "ExpandCommaLists", "True", &C::ExpandCommaLists, &C::SetExpandCommaLists),
        IniValue(Section, "ExpandInLists", "False", &C::ExpandInLists, &C::SetExpandInLists),
        IniValue(Section, "ExpandJoinOnBooleanExpressions", "True", &C::ExpandJoinOnBooleanExpressions,
            &C::SetExpandJoinOnBooleanExpressions),
        IniValue(Section, "SpaceAfterComma", "False", &C::SpaceAfterComma, &C::SetSpaceAfterComma),
        IniValue(Section, "TrailingCommas", "True", &C::TrailingCommas, &C::SetTrailingCommas),
        IniValue(Section, "ExpandInsertStatements", "False", &C::ExpandInsertStatements, &C::SetExpandInsertStatements),
        IniValue(Section, "ExpandGroupByClause", "False", &C::ExpandGroupByClause, &C::SetExpandGroupByClause),
        IniValue(Section, "ExpandOrderByClause", "False", &C::ExpandOrderByClause, &C::SetExpandOrderByClause),
        IniValue(Section, "IndentLength", "2", &C::IndentLength, &C::SetIndentLength),
        IniValue(Section, "IndentUseTab", "False", &C::IndentUseTab, &C::SetIndentUseTab),
        IniValue(Section, "RightPadColumnNames", "True", &C::RightPadColumnNames, &C::SetRightPadColumnNames),
        IniValue(Section, "CapitalizationColumns", "1", &C::CapitalizationColumns, &C::SetCapitalizationColumns),
        IniValue(Section, "CapitalizationDomains", "1", &C::CapitalizationDomains, &C::SetCapitalizationDomains),
        IniValue(Section, "CapitalizationFunctions", "1", &C::CapitalizationFunctions, &C::SetCapitalizationFunctions),
        IniValue(Section, "CapitalizationKeywords", "0", &C::CapitalizationKeywords, &C::SetCapitalizationKeywords),
        IniValue(Section, "CapitalizationLabels", "1", &C::CapitalizationLabels, &C::SetCapitalizationLabels),
        IniValue(Section, "CapitalizationPackages", "1", &C::CapitalizationPackages, &C::SetCapitalizationPackages),
        IniValue(
            Section, "CapitalizationParameters", "0", &C::CapitalizationParameters, &C::SetCapitalizationParameters),
        IniValue(
            Section, "CapitalizationProcedures", "1", &C::CapitalizationProcedures, &C::SetCapitalizationProcedures),
        IniValue(Section, "CapitalizationSystemTables", "1", &C::CapitalizationSystemTables,
            &C::SetCapitalizationSystemTables),
        IniValue(Section, "CapitalizationTables", "1", &C::CapitalizationTables, &C::SetCapitalizationTables),
        IniValue(Section, "CapitalizationViews", "1", &C::CapitalizationViews, &C::SetCapitalizationViews),
    };
    return values;
}

void TSQLFormatterOptionsContainer::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TSQLFormatterOptionsContainer*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    // Every persisted setting is a declared one, so the declarations copy them all.
    for (const TIniValue& value : IniValues())
        value.Set(this, value.Get(source));
}

void TSQLFormatterOptionsContainer::ReadIniFile()
{
    // With UseIni off nothing is read and the container keeps its present values.
    if (AppParams.UseIni)
        ReadIniFile(MainSettingsFile());
}

void TSQLFormatterOptionsContainer::ReadIniFile(const QString& AFilename)
{
    // A file named by the caller is read whatever UseIni says; only the overload without arguments
    // tests it.
    TIniPersist::Load(AFilename, this);
}

void TSQLFormatterOptionsContainer::WriteIniFile() const
{
    if (AppParams.UseIni)
        WriteIniFile(MainSettingsFile());
}

void TSQLFormatterOptionsContainer::WriteIniFile(const QString& AFilename) const
{
    TIniPersist::Save(AFilename, this);
}

std::unique_ptr<TSQLFormatterOptions> CreateSQLFormatterOptions()
{
    // The accessor creates the container if needed, so there is an object to dereference. The
    // settings file is not read here: the options reflect what the container holds at this moment.
    return CreateSQLFormatterOptions(*SQLFormatterOptionsContainer());
}

std::unique_ptr<TSQLFormatterOptions> CreateSQLFormatterOptions(const TSQLFormatterOptionsContainer& ASettings)
{
    auto options = std::make_unique<TSQLFormatterOptions>();
    const auto& s = ASettings;
    options->FAlignKeywordsRightInStatements = s.FAlignKeywordsRightInStatements;
    options->FBreakJoinOnSections = s.FBreakJoinOnSections;
    options->FExpandBetweenConditions = s.FExpandBetweenConditions;
    options->FExpandBooleanExpressions = s.FExpandBooleanExpressions;
    options->FExpandCaseStatements = s.FExpandCaseStatements;
    options->FExpandCommaLists = s.FExpandCommaLists;
    options->FExpandGroupByClause = s.FExpandGroupByClause;
    options->FExpandInLists = s.FExpandInLists;
    options->FExpandInsertStatements = s.FExpandInsertStatements;
    options->FExpandJoinOnBooleanExpressions = s.FExpandJoinOnBooleanExpressions;
    options->FExpandOrderByClause = s.FExpandOrderByClause;
    // The length is clamped before the string is built: -3 gives no indent, 2 gives two spaces and
    // 5000 gives 100. The constructor's tab does not survive this line.
    options->FIndentString = QString(qBound(0, s.FIndentLength, MaxIndentLength), u' ');
    // Settings are stored as int and the options hold one byte, so the low eight bits are kept: 1
    // stays 1, 255 stays scAsKeyword, and -1 becomes 255 as well.
    options->FCaseColumn = TSQLCapitalization(s.FCapitalizationColumns & 0xFF);
    options->FCaseDomain = TSQLCapitalization(s.FCapitalizationDomains & 0xFF);
    options->FCaseFunction = TSQLCapitalization(s.FCapitalizationFunctions & 0xFF);
    options->FCaseKeyword = TSQLCapitalization(s.FCapitalizationKeywords & 0xFF);
    options->FCaseLabel = TSQLCapitalization(s.FCapitalizationLabels & 0xFF);
    options->FCasePackage = TSQLCapitalization(s.FCapitalizationPackages & 0xFF);
    options->FCaseParameter = TSQLCapitalization(s.FCapitalizationParameters & 0xFF);
    options->FCaseProcedure = TSQLCapitalization(s.FCapitalizationProcedures & 0xFF);
    options->FCaseSystemTable = TSQLCapitalization(s.FCapitalizationSystemTables & 0xFF);
    options->FCaseTable = TSQLCapitalization(s.FCapitalizationTables & 0xFF);
    options->FCaseView = TSQLCapitalization(s.FCapitalizationViews & 0xFF);
    options->FRightPadColumnNames = s.FRightPadColumnNames;
    options->FSpaceAfterExpandedComma = s.FSpaceAfterComma;
    options->FTrailingCommas = s.FTrailingCommas;
    return options;
}

TSQLFormatterOptionsContainer* SQLFormatterOptionsContainer()
{
    auto& instance = ContainerInstance();
    if (!instance)
        instance = std::make_unique<TSQLFormatterOptionsContainer>();
    return instance.get();
}

// Pointers handed out earlier dangle after this call, and changes not yet written to a file are
// lost. A later call to the accessor creates a new container with the table's defaults; a second
// release in a row does nothing.
void FreeSQLFormatterOptionsContainer()
{
    ContainerInstance().reset();
}
