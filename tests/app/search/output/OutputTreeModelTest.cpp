#include "app/search/output/OutputTreeModel.h"

#include <gtest/gtest.h>

namespace {

TFindInFilesHits Batch(std::initializer_list<std::pair<const char*, int>> ALines)
{
    TFindInFilesHits hits;
    for (const auto& [file, line] : ALines)
        if (line < 0)
            hits.AddMessage(QString::fromLatin1(file));
        else
            hits.Add(QString::fromLatin1(file), line, 1, u"needle", QStringLiteral("needle"), 6);
    return hits;
}

// Root captions, with each file node's children lines after a ">".
QString Shape(const TOutputTreeModel& AModel)
{
    QStringList roots;
    for (int r = 0; r < AModel.RootCount(); ++r) {
        QString root = AModel.RootLevel(r) == olMessage ? AModel.RootRec(r).Filename : AModel.RootFilename(r);
        if (AModel.RootLevel(r) == olFile) {
            QStringList children;
            for (int c = 0; c < AModel.ChildCount(r); ++c)
                children.append(QString::number(AModel.ChildRec(r, c).Line));
            root += QLatin1Char('>') + children.join(u',');
        }
        roots.append(root);
    }
    return roots.join(u'|');
}

TFindInFilesHitList List()
{
    TFindInFilesHitList list;
    list.push_back(Batch({ { "/a", 0 }, { "/a", 1 } }));
    list.push_back(Batch({ { "/a", 2 }, { "oops", -1 }, { "/b", 0 } }));
    list.push_back(Batch({ { "/b", 1 } }));
    return list;
}

} // namespace

// Lines of one file stay under one node across batches and across appends; a message
// always is a root of its own, and without grouping every line is a root.
TEST(OutputTreeModel, BatchesOfLinesFormFileNodes)
{
    TOutputTreeModel model;
    model.AppendHits(List());
    EXPECT_EQ(Shape(model), "/a>0,1,2|oops|/b>0,1");
    model.AppendHits(Batch({ { "/b", 5 }, { "/c", 0 } }));
    EXPECT_EQ(Shape(model), "/a>0,1,2|oops|/b>0,1,5|/c>0");
    EXPECT_EQ(model.LineCount(), 7);
    const QModelIndex child = model.index(1, 0, model.index(2, 0));
    EXPECT_EQ(model.parent(child), model.index(2, 0));
    EXPECT_EQ(model.Caption(child), "b (2): needle");
    EXPECT_EQ(model.Caption(model.index(2, 0)), "/b [3]");
    // Lines read backwards, across batches.
    EXPECT_EQ(model.ChildRec(3, 0).Filename, "/c");
    EXPECT_EQ(model.ChildRec(0, 2).Line, 2);
    EXPECT_EQ(model.ChildRec(0, 0).Line, 0);
    // A message first in a batch ends the last file node.
    model.AppendHits(Batch({ { "x", -1 }, { "/c", 1 } }));
    EXPECT_EQ(Shape(model), "/a>0,1,2|oops|/b>0,1,5|/c>0|x|/c>1");

    TOutputTreeModel flat;
    flat.Grouped = false;
    flat.AppendHits(List());
    EXPECT_EQ(Shape(flat), "/a|/a|/a|oops|/b|/b");
    EXPECT_EQ(flat.rowCount(flat.index(0, 0)), 0);
    EXPECT_EQ(flat.RootRec(4).Line, 0);
}
