#pragma once

#include "platform/runtime/Color.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// A line marker: a bookmark (numbered 0-8 for the keyboard, unnumbered from 10 up) or a
// free mark with an image and an optional line background.
class TInkoryMark {
public:
    explicit TInkoryMark(QObject* AEditor)
        : Editor(AEditor)
    {
    }

    TColor Background = clNone;
    int Char = 1; // from 1
    quintptr Data = 0; // the host's
    QObject* Editor; // the owning control
    int ImageIndex = 0;
    int Index = -1;
    int Line = 0; // from 0
    bool Visible = false;
};
using TInkoryMarks = std::vector<TInkoryMark*>;

// An owning list of markers kept sorted by line. OnChange fires after every addition,
// removal or extraction.
class TInkoryMarkList {
public:
    explicit TInkoryMarkList(QObject* AEditor)
        : FEditor(AEditor)
    {
    }
    Q_DISABLE_COPY(TInkoryMarkList)

    int Count() const { return int(FItems.size()); }
    TInkoryMark* Items(int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    TInkoryMark* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
    TInkoryMark* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    TInkoryMark* Find(int AIndex) const; // the last marker with this Index, or nullptr
    QObject* Editor() const { return FEditor; }

    void Add(std::unique_ptr<TInkoryMark> AMark); // keeps the list sorted
    // Takes the marker out without freeing it; nullptr when it is not in the list.
    std::unique_ptr<TInkoryMark> Extract(TInkoryMark* AItem);
    void ClearLine(int ALine);
    void Clear(); // without events per marker
    void GetMarksForLine(int ALine, TInkoryMarks& AMarks) const;
    int HighestIndex() const; // -1 when empty
    // Offers the marker to BeforePlace (which may replace or drop it), adds what remains,
    // then calls AfterPlace.
    void Place(std::unique_ptr<TInkoryMark> AMark);

    // Markers follow edits: a marker on a deleted line moves to the first deleted line, later
    // ones move up; inserted lines push markers at or after AIndex down; none passes ALastLine.
    void LinesInserted(int AIndex, int ACount, int ALastLine);
    void LinesDeleted(int AIndex, int ACount, int ALastLine);

    std::function<void(TInkoryMarkList*)> OnChange;
    std::function<void(TInkoryMark*&)> BeforePlace;
    std::function<void()> AfterPlace;

private:
    void Sort();
    void Changed();

    QObject* FEditor;
    std::vector<std::unique_ptr<TInkoryMark>> FItems;
};
