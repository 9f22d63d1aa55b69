/*
 * Tests the functions that read the command line, all on plain string lists with the working
 * folder passed in as text. HandOverTexts builds what a second start sends to the running
 * instance, ParamFiles sorts the names a start has to open or combine, and the others pick out
 * single switches. Both file functions must make names absolute, since the receiver may run in
 * another folder.
 */
#include "app/mainwindow/CommandLine.h"

#include <gtest/gtest.h>

namespace {

QStringList Args(std::initializer_list<const char*> AItems)
{
    QStringList list;
    for (const char* item : AItems)
        list.append(QString::fromUtf8(item));
    return list;
}

} // namespace

TEST(CommandLine, CommandListSwitchOnlyAsFirstArgumentExactly)
{
    EXPECT_TRUE(IsCommandListSwitch(Args({ "-scl" })));
    EXPECT_TRUE(IsCommandListSwitch(Args({ "-showcommandlist", "a.txt" })));
    // A switch after a file name does not count, and the comparison is case-sensitive, unlike that
    // of -C and -AF further down.
    EXPECT_FALSE(IsCommandListSwitch(Args({ "a.txt", "-scl" })));
    EXPECT_FALSE(IsCommandListSwitch(Args({ "-SCL" })));
    EXPECT_FALSE(IsCommandListSwitch({}));
}

TEST(CommandLine, HandOverTexts)
{
    struct Case {
        const char* Name;
        QStringList Arguments;
        QStringList Texts;
    };
    // The first character tells the receiver what a text is: "~" starts a command file, ":" a
    // command to run, and anything else is a document. Only file names are resolved, so "FileNew"
    // stays as typed.
    const Case cases[] = {
        { "relative names become absolute", Args({ "a.txt", "sub/../b.txt", "/abs/c.txt" }),
            Args({ "/work/dir/a.txt", "/work/dir/b.txt", "/abs/c.txt" }) },
        { "command file then document", Args({ "-rcf", "cmds.txt", "doc.txt" }),
            Args({ "~/work/dir/cmds.txt", "/work/dir/doc.txt" }) },
        { "run command keeps its text", Args({ "-rc", "FileNew" }), Args({ ":FileNew" }) },
        { "run command without value", Args({ "-rc" }), Args({ ":" }) },
        { "other switches dropped, their files kept", Args({ "-combine", "t.txt", "s.txt", "-search=x", "-scl" }),
            Args({ "/work/dir/t.txt", "/work/dir/s.txt" }) },
        { "empty arguments skipped", Args({ "", "a" }), Args({ "/work/dir/a" }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandOverTexts(c.Arguments, QStringLiteral("/work/dir")), c.Texts) << c.Name;
}

TEST(CommandLine, ParamFiles)
{
    struct Case {
        const char* Name;
        QStringList Arguments;
        bool Combine;
        QString Target;
        QStringList Sources;
        QStringList Files;
    };
    // Combining needs a target and at least one source. With a target alone, it is opened like a
    // plain file and Target stays empty.
    const Case cases[] = {
        { "plain files", Args({ "a", "-noini", "b" }), false, {}, {}, Args({ "a", "b" }) },
        { "combine with two sources", Args({ "-combine", "t", "s1", "s2" }), true, "t", Args({ "s1", "s2" }), {} },
        { "combine with one source combines", Args({ "-c", "t", "s1" }), true, "t", Args({ "s1" }), {} },
        { "combine without source opens the target", Args({ "-c", "t" }), false, {}, {}, Args({ "t" }) },
        { "later switches are no sources", Args({ "-c", "t", "s1", "-noini", "-rc", "FileNew", "-search=x" }), true,
            "t", Args({ "s1" }), {} },
        { "a later request replaces the target", Args({ "-c", "t1", "s1", "-C", "t2", "s2" }), true, "t2",
            Args({ "s1", "s2" }), {} },
        { "run command values are never opened", Args({ "-rc", "FileNew", "-rcf", "cmds", "doc" }), false, {}, {},
            Args({ "doc" }) },
        { "names are taken in the working folder", Args({ "sub/../x", "/abs/y", "../z" }), false, {}, {},
            Args({ "x", "/abs/y", "/work/z" }) },
    };
    // The names above are relative to the working folder "/work/dir".
    const auto inDir = [](QStringList ANames) {
        // Only prepends the folder and does not clean the path. This is why the table writes "x"
        // for "sub/../x" and gives "/work/z" in full.
        for (QString& name : ANames)
            if (!name.startsWith(u'/'))
                name.prepend(QLatin1String("/work/dir/"));
        return ANames;
    };
    for (const Case& c : cases) {
        const TParamFiles result = ParamFiles(c.Arguments, QStringLiteral("/work/dir"));
        EXPECT_EQ(result.Combine, c.Combine) << c.Name;
        // An empty target must stay empty; inDir would turn it into "/work/dir/".
        EXPECT_EQ(result.Target, c.Target.isEmpty() ? QString() : inDir({ c.Target }).first()) << c.Name;
        EXPECT_EQ(result.Sources, inDir(c.Sources)) << c.Name;
        EXPECT_EQ(result.Files, inDir(c.Files)) << c.Name;
    }
}

TEST(CommandLine, AddFontFiles)
{
    // The switch is accepted in either spelling and case, with or without single quotes around the
    // name. Empty names are dropped, quoted or not, and so is the plain argument.
    EXPECT_EQ(AddFontFiles(Args({ "-addfont='/f/a.ttf'", "-AF=/f/b.otf", "-af=''", "x.txt", "-addfont=" })),
        Args({ "/f/a.ttf", "/f/b.otf" }));
}
