/*
 * Checks the image lists: the built-in ones, the system list that holds file icons together with
 * the program's own, and the replacement of a list from a folder of PNG files. FillSysImageList
 * runs before the system list is used, since it settles the icon size and the indexes of the own
 * icons.
 */
#include "app/foundation/images/DataModuleImages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(DataModuleImages, OwnListsAreFilled)
{
    TDataModuleImages images;
    EXPECT_EQ(images.ImageList16.Count(), 6);
    EXPECT_EQ(images.ImageList24.Image(5).size(), QSize(24, 24));
    EXPECT_EQ(images.ImageListXMLTree16.Count(), 7);
    EXPECT_EQ(images.ImageListBookmarks150.Count(), 14);
    EXPECT_EQ(images.ImageListBookmarks200.Image(13).size(), QSize(20, 28));
}

TEST(DataModuleImages, SysImageListSizeAndOwnIndexes)
{
    // Without scaling the side is 16 whatever the PPI. With it the side is 16 * PPI / 96, so 120
    // gives 20 and 192 gives 32.
    struct Case {
        bool Scaling;
        int PPI;
        int Side;
    } cases[] = { { false, 144, 16 }, { true, 96, 16 }, { true, 120, 20 }, { true, 144, 24 }, { true, 192, 32 } };
    for (const Case& c : cases) {
        TDataModuleImages images;
        images.FillSysImageList(c.Scaling, c.PPI);
        EXPECT_EQ(images.SysImageList.Width(), c.Side) << c.PPI;
        const int n = images.SysImageList.Count();
        // After filling, the own icons are the last four entries, with the new file icon first and
        // AI chat last.
        EXPECT_EQ(images.ImageIndexNewFile, n - 4);
        EXPECT_EQ(images.ImageIndexAIChat, n - 1);
        // Side 32 is expected to come from the 24 pixel list, scaled up. For the other sides the
        // scaling changes nothing.
        const TImageList& own = c.Side == 16 ? images.ImageList16
            : c.Side == 20                   ? images.ImageList20
                                             : images.ImageList24;
        EXPECT_EQ(images.SysImageList.Image(images.ImageIndexNewFile),
            own.Image(2).scaled(c.Side, c.Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            << c.PPI;
    }
}

TEST(DataModuleImages, FileIconIndexesAreStableAndKeepTheOwnIcons)
{
    TDataModuleImages images;
    images.FillSysImageList(false, 96);
    const int newFile = images.ImageIndexNewFile;
    const int a = images.IndexOfFile("/tmp/one.txt");
    const int b = images.IndexOfFile("/tmp/two.txt");
    const int folder = images.IndexOfFolder();
    // Files with the same extension share one icon index.
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, images.SysImageList.Count());
    EXPECT_GE(folder, 0);
    images.IndexOfFile("/tmp/x.png");
    // Looking up another file type must not move an index that has already been handed out.
    EXPECT_EQ(images.ImageIndexNewFile, newFile);
    EXPECT_EQ(images.IndexOfFile("/tmp/three.txt"), a);
}

TEST(ImageListFolder, RoundTripReplacementAndCorruptFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Png16x16");
    TDataModuleImages images;
    TImageList list = images.ImageList16;
    // The folder does not exist yet, so this first load writes the list out as 0.png to 5.png and
    // leaves its images as they were.
    LoadImageListFromFolder(list, folder);
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(QFile::exists(folder + QString("/%1.png").arg(i)));
        EXPECT_EQ(list.Image(i), images.ImageList16.Image(i)) << i;
    }
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.save(folder + "/3.png");
    QFile corrupt(folder + "/4.png");
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("not a png");
    corrupt.close();
    TImageList again = images.ImageList16;
    // Now the files are read back: the red 3.png replaces its image, while the unreadable 4.png
    // leaves the built-in one in place. The count stays 6 either way.
    LoadImageListFromFolder(again, folder);
    ASSERT_EQ(again.Count(), 6);
    EXPECT_EQ(again.Image(3).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(again.Image(4), images.ImageList16.Image(4));
    EXPECT_EQ(again.Image(5), images.ImageList16.Image(5));
    EXPECT_FALSE(ExternalIconsFolder("Png16x16").startsWith(QCoreApplication::applicationDirPath()));
}
