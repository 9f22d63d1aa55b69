#pragma once

#include <QStyle>

class QString;
class QToolButton;
class QWidget;

// Pieces shared by the control bars of the image and PDF pages.
int ViewerBarScaled(int APixels); // by the skin's scaling
QToolButton* ViewerBarButton(QWidget* AParent, QStyle::StandardPixmap AIcon, const QString& AToolTip);
