/*
 * Gets a test past a modal message box, which blocks the calling code until it closes.
 * AnswerNextMessageBox has to be called before the code that opens the box: it starts a timer, and
 * the box's own event loop runs that timer, which fills the record and then ends the box.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Answers the next message box: records what it showed, then presses the button whose
// caption is APress ("" closes the box from its title bar, "<Enter>" presses Enter).
struct TMessageBoxSeen {
    QString Title;
    QString Text;
    QStringList Buttons;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QPoint Pos;
    QSize Size;
    bool Shown = false;
};

// ASeen is captured by reference, so it must live until a box has been answered; the timer keeps
// polling until then.
inline void AnswerNextMessageBox(TMessageBoxSeen& ASeen, const QString& APress)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &ASeen, APress] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopping first keeps the timer off any later box. Deletion is deferred because the
        // timer's own signal is still being handled.
        timer->stop();
        timer->deleteLater();
        ASeen.Shown = true;
        ASeen.Title = box->windowTitle();
        ASeen.Text = box->text();
        ASeen.Icon = box->icon();
        ASeen.Pos = box->pos();
        ASeen.Size = box->size();
        for (QAbstractButton* button : box->buttons())
            ASeen.Buttons << button->text();
        if (APress.isEmpty()) {
            box->close();
            return;
        }
        if (APress == QLatin1String("<Enter>")) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            return;
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text() == APress) {
                button->click();
                return;
            }
        box->close();
    });
    timer->start();
}
