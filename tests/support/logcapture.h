// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects what the program logs while it lives instead of printing it; QTest's checks of messages (ignoreMessage,
// failOnWarning) see nothing meanwhile.
class LogCapture
{
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages;

    qsizetype characters() const
    {
        qsizetype total = 0;
        for (const QString &message : messages)
            total += message.size();
        return total;
    }

private:
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        current()->messages.append(message);
    }

    QtMessageHandler previous_;
};
