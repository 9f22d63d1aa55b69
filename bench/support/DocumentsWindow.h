#pragma once

#include "app/documents/Editor.h"
#include "app/foundation/controls/MyPageControl.h"

#include <QString>
#include <QWidget>

#include <cstdio>
#include <memory>

// The window of one document manager, as the main window builds it: a shown page control
// with close buttons on its tabs and its "new file" tab, errors printed instead of shown in boxes.
struct TBenchDocumentsWindow {
    QWidget Window;
    TMyPageControl* Pages;
    std::unique_ptr<TEditor> Editor;

    TBenchDocumentsWindow()
    {
        Window.resize(1000, 700);
        Pages = new TMyPageControl(&Window);
        Pages->resize(1000, 700);
        Pages->setTabsClosable(true);
        Pages->SetTabDragDrop(true);
        auto* newTab = new QWidget;
        SetTabType(newTab, TTabType::ttButton);
        Pages->addTab(newTab, "+");
        Window.show();
        Editor = std::make_unique<TEditor>(Pages);
        Editor->Prompts().ShowError
            = [](const QString& AMessage) { std::fprintf(stderr, "%s\n", qPrintable(AMessage)); };
    }
};
