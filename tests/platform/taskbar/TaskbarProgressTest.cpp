/*
 * Reads the D-Bus signal that a progress object builds for its launcher entry field by field, then
 * runs the sending calls, which pass as long as they return.
 */
#include "platform/taskbar/TaskbarProgress.h"

#include <QDBusMessage>
#include <QVariantMap>

#include <gtest/gtest.h>

TEST(TaskbarProgress, SignalCarriesTheDesktopEntryAndProgress)
{
    TTaskbarProgress progress(QStringLiteral("scrivelle.desktop"));
    const QDBusMessage message = progress.Message(true, 0.25);
    EXPECT_EQ(message.type(), QDBusMessage::SignalMessage);
    EXPECT_EQ(message.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
    EXPECT_EQ(message.member(), QStringLiteral("Update"));
    // Fatal, unlike the checks around it: the lines below index arguments 0 and 1, which a shorter
    // list would not have.
    ASSERT_EQ(message.arguments().size(), 2);
    EXPECT_EQ(message.arguments()[0].toString(), QStringLiteral("application://scrivelle.desktop"));
    const QVariantMap properties = message.arguments()[1].toMap();
    EXPECT_TRUE(properties.value(QStringLiteral("progress-visible")).toBool());
    EXPECT_DOUBLE_EQ(properties.value(QStringLiteral("progress")).toDouble(), 0.25);

    // Without a session bus (as in headless tests) sending is a no-op, never an error.
    progress.Show();
    progress.SetProgress(5, 10);
    progress.Hide();
}
