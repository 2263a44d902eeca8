#pragma once

#include <QString>

// The folder that holds the learner list and the records files. Start-up chooses it once and hands it to the
// screens that need it; every data file is named relative to it, never to the current folder.
struct DataFolder
{
    QString path;

    QString file(const QString &name) const;
};
