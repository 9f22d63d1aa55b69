#pragma once

// Configuration of the SQL formatter: the dialects, the options the parser and the
// formatter read, and the user's persisted settings (section "SQLFormatter").

#include "app/foundation/IniPersist.h"
#include "platform/runtime/Persistent.h"

#include <QString>

#include <cstdint>
#include <memory>

#include <QStringList>

enum TDatabase : uint8_t {
    dbFirebird,
    dbInformix,
    dbInterbase,
    dbMariaDB,
    dbMySQL,
    dbOracle,
    dbPostgreSQL,
    dbSQLite,
    dbStandard,
    dbSybase,
    dbTransact
};
constexpr int DatabaseCount = dbTransact + 1;

// The dialect named at the end of an SQL highlighter's name ("SQL (PostgreSQL)"); names
// are tested in a fixed order and a name that ends with none of them is Standard SQL.
TDatabase DatabaseFromHighlighterName(const QString& AName);

// 0 upper case, 1 lower case, 2 first letter upper, 255 as keywords; any other value
// leaves words as written (the option pages store 3 for that).
using TSQLCapitalization = uint8_t;
constexpr TSQLCapitalization scAsKeyword = 255;

// Lists of database objects the formatter may be given; it keeps the references and
// reads none of them. Not owned.
struct TDBObjectList {
    QStringList* ColumnList = nullptr;
    QStringList* DomainList = nullptr;
    QStringList* FunctionList = nullptr;
    QStringList* PackageList = nullptr;
    QStringList* ProcedureList = nullptr;
    QStringList* SystemTableList = nullptr;
    QStringList* TableList = nullptr;
    QStringList* ViewList = nullptr;
    void Initialize() { *this = TDBObjectList(); }
};

// Declares a field FName with its getter Name() and setter SetName().
#define SQL_FORMATTER_PROPERTY(Type, Name)                                                                             \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return F##Name;                                                                                                \
    }                                                                                                                  \
    void Set##Name(const Type& AValue)                                                                                 \
    {                                                                                                                  \
        F##Name = AValue;                                                                                              \
    }                                                                                                                  \
    Type F##Name {};

// What the parser and the formatter of one run read. Defaults are the constructor's;
// CreateSQLFormatterOptions overwrites most of them from the user's settings.
class TSQLFormatterOptions : public TPersistent {
public:
    explicit TSQLFormatterOptions(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    SQL_FORMATTER_PROPERTY(bool, AlignKeywordsRightInStatements)
    SQL_FORMATTER_PROPERTY(bool, BreakJoinOnSections)
public:
    // Only keywords, parameters (":name") and labels (all other names) are re-cased;
    // the other eight are carried for the option pages.
    TSQLCapitalization FCaseColumn = 0;
    TSQLCapitalization FCaseDomain = 0;
    TSQLCapitalization FCaseFunction = 0;
    TSQLCapitalization FCaseKeyword = 0;
    TSQLCapitalization FCaseLabel = 0;
    TSQLCapitalization FCasePackage = 0;
    TSQLCapitalization FCaseParameter = 0;
    TSQLCapitalization FCaseProcedure = 0;
    TSQLCapitalization FCaseSystemTable = 0;
    TSQLCapitalization FCaseTable = 0;
    TSQLCapitalization FCaseView = 0;
    SQL_FORMATTER_PROPERTY(bool, ExpandBetweenConditions)
    SQL_FORMATTER_PROPERTY(bool, ExpandBooleanExpressions)
    SQL_FORMATTER_PROPERTY(bool, ExpandCaseStatements)
    SQL_FORMATTER_PROPERTY(bool, ExpandCommaLists)
    SQL_FORMATTER_PROPERTY(bool, ExpandGroupByClause)
    SQL_FORMATTER_PROPERTY(bool, ExpandInLists)
    SQL_FORMATTER_PROPERTY(bool, ExpandInsertStatements)
    SQL_FORMATTER_PROPERTY(bool, ExpandJoinOnBooleanExpressions)
    SQL_FORMATTER_PROPERTY(bool, ExpandOrderByClause)
    SQL_FORMATTER_PROPERTY(QString, IndentString) // the text of one indentation level
    SQL_FORMATTER_PROPERTY(int, MaxLineWidth) // carried; no line is wrapped for its length
    SQL_FORMATTER_PROPERTY(int, NewClauseLineBreaks)
    SQL_FORMATTER_PROPERTY(int, NewStatementLineBreaks) // carried, not read
    SQL_FORMATTER_PROPERTY(bool, RightPadColumnNames)
    SQL_FORMATTER_PROPERTY(bool, SpaceAfterExpandedComma)
    SQL_FORMATTER_PROPERTY(int, SpacesPerTab) // columns one tab of IndentString counts for
    SQL_FORMATTER_PROPERTY(bool, TrailingCommas)
};

// The user's SQL formatter settings, section "SQLFormatter" of the main settings file.
// A new container holds the defaults of its key table.
class TSQLFormatterOptionsContainer : public TPersistent {
public:
    explicit TSQLFormatterOptionsContainer(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    // The main settings file, or AFilename when given.
    void ReadIniFile();
    void ReadIniFile(const QString& AFilename);
    void WriteIniFile() const;
    void WriteIniFile(const QString& AFilename) const;

    static const TIniValues& IniValues();

    SQL_FORMATTER_PROPERTY(bool, AlwaysVisible)
    SQL_FORMATTER_PROPERTY(bool, SelectSQLHighlighter)
    SQL_FORMATTER_PROPERTY(bool, AlignKeywordsRightInStatements)
    SQL_FORMATTER_PROPERTY(bool, BreakJoinOnSections)
    SQL_FORMATTER_PROPERTY(bool, ExpandBetweenConditions)
    SQL_FORMATTER_PROPERTY(bool, ExpandBooleanExpressions)
    SQL_FORMATTER_PROPERTY(bool, ExpandCaseStatements)
    SQL_FORMATTER_PROPERTY(bool, ExpandCommaLists)
    SQL_FORMATTER_PROPERTY(bool, ExpandGroupByClause)
    SQL_FORMATTER_PROPERTY(bool, ExpandInLists)
    SQL_FORMATTER_PROPERTY(bool, ExpandInsertStatements)
    SQL_FORMATTER_PROPERTY(bool, ExpandJoinOnBooleanExpressions)
    SQL_FORMATTER_PROPERTY(bool, ExpandOrderByClause)
    SQL_FORMATTER_PROPERTY(bool, SpaceAfterComma)
    SQL_FORMATTER_PROPERTY(bool, TrailingCommas)
    SQL_FORMATTER_PROPERTY(int, IndentLength)
    SQL_FORMATTER_PROPERTY(bool, IndentUseTab)
    SQL_FORMATTER_PROPERTY(bool, RightPadColumnNames)
    SQL_FORMATTER_PROPERTY(int, CapitalizationColumns)
    SQL_FORMATTER_PROPERTY(int, CapitalizationDomains)
    SQL_FORMATTER_PROPERTY(int, CapitalizationFunctions)
    SQL_FORMATTER_PROPERTY(int, CapitalizationKeywords)
    SQL_FORMATTER_PROPERTY(int, CapitalizationLabels)
    SQL_FORMATTER_PROPERTY(int, CapitalizationPackages)
    SQL_FORMATTER_PROPERTY(int, CapitalizationParameters)
    SQL_FORMATTER_PROPERTY(int, CapitalizationProcedures)
    SQL_FORMATTER_PROPERTY(int, CapitalizationSystemTables)
    SQL_FORMATTER_PROPERTY(int, CapitalizationTables)
    SQL_FORMATTER_PROPERTY(int, CapitalizationViews)
};

#undef SQL_FORMATTER_PROPERTY

// New options from the constructor's defaults overwritten by ASettings (by default the
// process-wide container). The caller owns the result.
std::unique_ptr<TSQLFormatterOptions> CreateSQLFormatterOptions();
std::unique_ptr<TSQLFormatterOptions> CreateSQLFormatterOptions(const TSQLFormatterOptionsContainer& ASettings);

// The process-wide settings, created on first use; user-interface thread only.
TSQLFormatterOptionsContainer* SQLFormatterOptionsContainer();
void FreeSQLFormatterOptionsContainer();
