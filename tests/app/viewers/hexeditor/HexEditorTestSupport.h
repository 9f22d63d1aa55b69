/*
 * Builds an offscreen-sized editor from bytes in memory, feeds it key presses through Qt's event
 * dispatch and grabs its viewport as an image.
 */
#pragma once

#include "app/viewers/hexeditor/HexEditor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>

#include <memory>

inline std::unique_ptr<THexEditor> MakeEditor(const QByteArray& AData, int AWidth = 900, int AHeight = 300)
{
    auto e = std::make_unique<THexEditor>();
    e->resize(AWidth, AHeight);
    // QBuffer needs a non-const array that outlives it, hence the local copy.
    QByteArray copy = AData;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    e->LoadFromStream(buffer);
    return e;
}

inline void PressKey(
    QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString())
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QCoreApplication::sendEvent(AWidget, &press);
}

inline void TypeText(THexEditor* AEditor, const QString& AText)
{
    // Key code 0 is sent with each character, so the editor has to go by the event's text.
    for (QChar c : AText)
        PressKey(AEditor, 0, Qt::NoModifier, QString(c));
}

inline QByteArray Bytes(std::initializer_list<int> AValues)
{
    QByteArray a;
    for (int v : AValues)
        a.append(char(v));
    return a;
}

// The viewport as painted.
inline QImage Shot(THexEditor* AEditor)
{
    return AEditor->viewport()->grab().toImage();
}
