#include "app/dialogs/options/OptionsPageImages.h"

#include "app/foundation/images/ImageList.h"
#include "app/foundation/images/SettingsImages.h"

#include <QList>

namespace {

// The first page index of each top-level node, in index order; its pages run up to the
// next row's.
struct TGroupImage {
    int FirstPage;
    TSettingsImage Image;
};

constexpr TGroupImage GroupImages[] = {
    { 0, TSettingsImage::Program }, // Application
    { 5, TSettingsImage::Chat },
    { 6, TSettingsImage::Folder }, // Directory
    { 8, TSettingsImage::Editor },
    { 39, TSettingsImage::FileTypes },
    { 40, TSettingsImage::HexEditor },
    { 41, TSettingsImage::HTMLExport },
    { 42, TSettingsImage::ImageView },
    { 43, TSettingsImage::JSON },
    { 44, TSettingsImage::MainMenu },
    { 45, TSettingsImage::Markdown },
    { 46, TSettingsImage::MenuBar },
    { 49, TSettingsImage::Output },
    { 51, TSettingsImage::PDF },
    { 52, TSettingsImage::Print },
    { 53, TSettingsImage::RTF },
    { 54, TSettingsImage::RollOutMenu },
    { 56, TSettingsImage::SidebarMenu },
    { 57, TSettingsImage::Skin },
    { 65, TSettingsImage::StatusBar },
    { 66, TSettingsImage::SQL },
    { 70, TSettingsImage::SVG },
    { 71, TSettingsImage::Tidy },
    { 79, TSettingsImage::TitleBar },
    { 80, TSettingsImage::Toolbar },
    { 82, TSettingsImage::XML },
};
constexpr int PageCount = 83;

} // namespace

int OptionsPageImage(int APageIndex)
{
    if (APageIndex < 0 || APageIndex >= PageCount)
        return -1;
    int image = -1;
    for (const TGroupImage& group : GroupImages)
        if (group.FirstPage <= APageIndex)
            image = int(group.Image);
    return image;
}

QIcon OptionsPageIcon(int APageIndex)
{
    // One icon per image, made once: the tree asks for one per node.
    static const QList<QIcon> icons = [] {
        QList<QIcon> all;
        const TImageList& images = SettingsImageList16();
        for (int i = 0; i < images.Count(); ++i)
            all.append(images.Icon(i));
        return all;
    }();
    const int image = OptionsPageImage(APageIndex);
    return image >= 0 && image < icons.size() ? icons[image] : QIcon();
}
