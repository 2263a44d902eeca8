#pragma once

#include "records/learnersformat.h"
#include "support/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

// The learner files in the current folder, as the learner list leaves them.

inline const QString learner_list_file = QStringLiteral("s1siyou.dat");
inline const QString shared_records_file = QStringLiteral("s1seiseki.dat");
inline const QByteArray empty_records_bytes = QByteArrayLiteral(" 0 \r\n");

inline QString records_of(const QString &name)
{
    return QStringLiteral("s1") + name + QStringLiteral(".dat");
}

// A list file with `names` and an empty records file for each, as adding them would leave them.
inline void make_learners(const QStringList &names)
{
    QVERIFY(write_file(learner_list_file, *format_learners(names)));
    for (const QString &name : names)
        QVERIFY(write_file(records_of(name), empty_records_bytes));
}
