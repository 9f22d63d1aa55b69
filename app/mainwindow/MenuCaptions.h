#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One item of a reopen, favourite or shell-item menu: the caption shown and the file or
// command it stands for (kept in the item's data, never read back from the caption).
struct TListMenuEntry {
    QString Caption;
    QString Text;
    bool operator==(const TListMenuEntry&) const = default;
};

// The keys that pick the first 35 items of such a menu; "w" is not among them.
inline constexpr char16_t ListMenuAccelerators[] = u"0123456789abcdefghijklmnopqrstuvxyz";

// The items for a list: at most AMaximum entries are looked at (-1: all); with
// AExists, entries it rejects are passed over and take no key. The n-th item shown is
// "&<key n> <text>"; items past the 35th have no key. "&" in a text is shown as it is.
QList<TListMenuEntry> ListMenuEntries(
    const QStringList& AList, int AMaximum, const std::function<bool(const QString&)>& AExists = {});

// The caption, state and hints of the go-to and toggle actions of bookmark n (1 to 9).
struct TBookmarkActionText {
    QString Caption;
    QString GoToHint;
    QString ToggleHint;
    bool Enabled = false; // the go-to action: the bookmark is set
    bool operator==(const TBookmarkActionText&) const = default;
};

struct TBookmarkTexts {
    QString Bookmark = QStringLiteral("Bookmark");
    QString Line = QStringLiteral("Line");
    QString GoToBookmark = QStringLiteral("Go to bookmark");
    QString ToggleBookmark = QStringLiteral("Toggle bookmark");
};

// Nine entries. ALines[i] is the line (from 1) of bookmark index i (0 to 8), or 0 when
// that bookmark is not set; a set one is captioned "Bookmark &n: Line l".
QList<TBookmarkActionText> BookmarkActionTexts(const QList<int>& ALines, const TBookmarkTexts& ATexts);
