/*
 * Builds SQL text by filling eight statement templates with table names, column names, literals
 * and numbers drawn from one seeded generator. Each round draws the names first, sometimes puts a
 * comment in front, then picks a template. The names are drawn independently, so a statement may
 * use the same table or column twice; the text is input for a formatter and is not meant to run
 * against a schema.
 */
#pragma once

// Generated PostgreSQL text for the SQL formatter's benchmark and tests: selects with
// joins, CASE, subqueries and IN lists, inserts, updates, deletes, table definitions,
// comments and quoted literals. Deterministic for a seed; header-only.

#include <QString>
#include <QStringList>

#include <random>

inline QString GenerateSQLStatements(int ACount, unsigned ASeed = 20261216)
{
    std::mt19937 random(ASeed);
    // The list must not be empty, since its size is the divisor.
    const auto pick = [&random](const QStringList& AItems) { return AItems[int(random() % AItems.size())]; };
    // Gives 0 to AMax - 1, so number(9) is a single digit from 0 to 8.
    const auto number = [&random](int AMax) { return QString::number(random() % AMax); };
    static const QStringList tables
        = { "orders", "clients", "items", "goods", "bills", "\"Audit\"", "public.acct", "staff" };
    static const QStringList columns = { "id", "name", "total", "created", "status", "cust_id", "price",
        "qty", "\"Display Name\"", "region" };
    // Cases that a tokenizer can split wrongly: doubled quotes, comment marks inside a string, a
    // backslash escape, dollar quoting, a line break and non-ASCII text.
    static const QStringList literals = { "'open'", "'it''s done'", "'日本語'", "'a -- not a comment'",
        "'/* not a comment */'", "E'tab\\there'", "$$dollar 'quoted'$$", "'multi\nline'" };
    // The -- comments carry their own line break, or they would swallow the statement after them.
    // The last entry relies on PostgreSQL allowing nested block comments.
    static const QStringList comments = { "-- totals per customer\n", "/* keep this order */ ", "-- TODO: index\n",
        "/* nested /* comment */ here */ " };
    QString text;
    text.reserve(ACount * 130);
    for (int i = 0; i < ACount; ++i) {
        const QString t = pick(tables), u = pick(tables), a = pick(columns), b = pick(columns), c = pick(columns);
        if (random() % 8 == 0)
            text += pick(comments);
        switch (random() % 8) {
        case 0:
            // The placeholders are not in reading order. With a = id, b = name, c = price, t =
            // orders and u = items it starts "select o.id, sum(o.price) from orders o inner join
            // items c on o.id = c.id where c.name like".
            text += QStringLiteral("select o.%1, sum(o.%3) from %4 o inner join %5 c on o.%6 = c.id where c.%2 like %7 "
                                   "group by o.%1;\n")
                        .arg(a, b, c, t, u, a, pick(literals));
            break;
        case 1:
            text += QStringLiteral("SELECT %1, CASE WHEN %2 > %3 THEN 'high' ELSE 'low' END AS band FROM %4 WHERE %5 IN "
                                   "(%6, %7, %8, %9);\n")
                        .arg(a, b, number(500), t, c, number(9), number(99), number(999), number(9999));
            break;
        case 2:
            text += QStringLiteral("select * from %1 where %2 in (select %2 from %3 where %4 = %5) and %6 between "
                                   "%7 and %8;\n")
                        .arg(t, a, u, b, pick(literals), c, number(100), number(100000));
            break;
        case 3:
            // The e+3 directly after the placeholder makes a number with an exponent, such as
            // 7e+3.
            text += QStringLiteral("insert into %1 (%2, %3, %4) values (%5, %6, %7e+3);\n")
                        .arg(t, a, b, c, number(100000), pick(literals), number(9));
            break;
        case 4:
            text += QStringLiteral("update %1 set %2 = %2 * 1.5, %3 = %4 where %5 = %6 and (%2 < 0 or %3 is null);\n")
                        .arg(t, a, b, pick(literals), c, number(5000));
            break;
        case 5:
            text += QStringLiteral("delete from %1 where %2 < now() - interval '30 days' or %3 = %4;\n")
                        .arg(t, a, b, pick(literals));
            break;
        case 6:
            // The statement already declares id as its key, so a drawn b of id becomes ref. %4
            // stands in both the column and the foreign key, which keeps the two names equal.
            text += QStringLiteral("create table t_%1 (id integer primary key, %2 varchar(%3) not null, %4 "
                                   "numeric(12, 2), foreign key (%4) references %5(id));\n")
                        .arg(number(100000), a, number(200), b == QLatin1String("id") ? QStringLiteral("ref") : b, u);
            break;
        default:
            text += QStringLiteral("select a.%1, count(*) from %2 a left join %3 b on a.id = b.%4 where b.%5 <> %6 and "
                                   "exists (select 1 from %7 x where x.id = a.id);\n")
                        .arg(a, t, u, b, c, pick(literals), pick(tables));
            break;
        }
    }
    return text;
}
