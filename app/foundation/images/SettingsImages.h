#pragma once

#include <QImage>

class TImageList;

// The images of the settings' groups (the options window's page tree and its search
// results), drawn at any size like the program's other own images. Most show the part
// of a window, the kind of document or the tool that their settings change.
enum class TSettingsImage {
    Program, // the program as a whole
    Editor, // a page of text
    Chat,
    Folder,
    FileTypes,
    HexEditor,
    ImageView,
    HTMLExport,
    JSON,
    MainMenu,
    Markdown,
    MenuBar,
    Output,
    PDF,
    Print,
    RTF,
    RollOutMenu,
    SidebarMenu,
    Skin,
    StatusBar,
    SQL,
    SVG,
    Tidy,
    TitleBar,
    Toolbar,
    XML,
};
inline constexpr int SettingsImageCount = int(TSettingsImage::XML) + 1;

QImage DrawSettingsImage(TSettingsImage AImage, int ASide);
// The images at 16 pixels, in TSettingsImage order; drawn on first use. User-interface
// thread only.
const TImageList& SettingsImageList16();
