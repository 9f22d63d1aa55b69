#pragma once

class QMenuBar;
class QWidget;
class TCustomInkory;

// The demo's View menu (minimap, ruler, search map, matching pairs, scroll shadows) and
// its Search menu (find, next, previous), acting on one control.
void AddDemoViewMenus(QMenuBar* AMenuBar, TCustomInkory* AEditor, QWidget* AParent);
