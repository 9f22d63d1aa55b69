#pragma once

// Keys and mouse clicks sent to a control as Qt delivers them, so that a test goes the
// way a user's input goes: key mapping, bindings, typed characters and mouse handlers.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringView>

// A key as Qt delivers it: press and release, with the text the key types.
inline void PressKey(
    QWidget* ATarget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString())
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(ATarget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(ATarget, &release);
}

// Types AText one character (one code point, a surrogate pair whole) per key event.
inline void TypeText(QWidget* ATarget, QStringView AText)
{
    for (qsizetype i = 0; i < AText.size(); ++i) {
        qsizetype count = 1;
        if (AText.at(i).isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate())
            count = 2;
        const QString text = AText.mid(i, count).toString();
        const char16_t c = text.at(0).toUpper().unicode();
        // Printable ASCII keys carry their upper-case code; other characters only their text.
        const int key = count == 1 && c >= 0x20 && c < 0x7f ? int(c) : 0;
        PressKey(ATarget, key, Qt::NoModifier, text);
        i += count - 1;
    }
}

inline void SendMouse(QAbstractScrollArea* ATarget, QEvent::Type AType, QPoint APoint, Qt::MouseButton AButton,
    Qt::MouseButtons AButtons, Qt::KeyboardModifiers AModifiers)
{
    QWidget* viewport = ATarget->viewport();
    QMouseEvent event(AType, QPointF(APoint), QPointF(viewport->mapToGlobal(APoint)), AButton, AButtons, AModifiers);
    QApplication::sendEvent(viewport, &event);
}

// A left click at a point of the viewport.
inline void ClickAt(QAbstractScrollArea* ATarget, QPoint APoint, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    SendMouse(ATarget, QEvent::MouseButtonPress, APoint, Qt::LeftButton, Qt::LeftButton, AModifiers);
    SendMouse(ATarget, QEvent::MouseButtonRelease, APoint, Qt::LeftButton, Qt::NoButton, AModifiers);
}
