#pragma once

// Rows and files that the records tests share.

#include "records/recordrow.h"
#include "support/filesizelimit.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// CP932 bytes of the texts the fixtures use
#define SJIS_GRADE "\x82\x50\x94\x4e"                  // １年
#define SJIS_TASHIZAN "\x82\xbd\x82\xb5\x82\xb4\x82\xf1"  // たしざん
#define SJIS_TEN "\x93\x5f"                            // 点
#define SJIS_TARO "\x82\xbd\x82\xeb\x82\xa4"             // たろう

Q_DECLARE_METATYPE(RecordRow)

inline char *toString(const RecordRow &row)
{
    QStringList fields;
    for (int column = 0; column < RecordRow::field_count; ++column)
        fields << QLatin1Char('"') + row.field(column) + QLatin1Char('"');
    return QTest::toString(fields.join(QLatin1Char(' ')));
}

namespace records_fixtures {

// The shared file after one "たしざん" drill with seven right answers and no name, on 2026-12-13.
inline const QByteArray drill_file = QByteArrayLiteral(
    "1\r\n"
    "\"\"\r\n"
    "\"26/12/13\"\r\n"
    "\"" SJIS_GRADE "\"\r\n"
    "\"" SJIS_TASHIZAN "\"\r\n"
    "\"70" SJIS_TEN "\"\r\n");

inline RecordRow row_of(const char *name, const char *date, const char *grade, const char *content, const char *score)
{
    return {QString::fromUtf8(name), QString::fromUtf8(date), QString::fromUtf8(grade), QString::fromUtf8(content),
            QString::fromUtf8(score)};
}

inline RecordRow drill_row() { return row_of("", "26/12/13", "１年", "たしざん", "70点"); }

// Row n of the generated files below.
inline RecordRow numbered_row(int n)
{
    return {QStringLiteral("n%1").arg(n), QStringLiteral("26/01/01"), QStringLiteral("１年"),
            QStringLiteral("たしざん"), QStringLiteral("%1点").arg(n % 11 * 10)};
}

inline QList<RecordRow> numbered_rows(int first, int last)
{
    QList<RecordRow> rows;
    for (int n = first; n <= last; ++n)
        rows << numbered_row(n);
    return rows;
}

// A file announcing `announced` rows and holding `rows` numbered rows, spelled out byte by byte.
inline QByteArray numbered_file(const QByteArray &announced, int rows)
{
    QByteArray bytes = announced + "\r\n";
    for (int n = 1; n <= rows; ++n) {
        bytes += "\"n" + QByteArray::number(n) + "\"\r\n\"26/01/01\"\r\n\"" SJIS_GRADE "\"\r\n\"" SJIS_TASHIZAN
                 "\"\r\n\"" + QByteArray::number(n % 11 * 10) + SJIS_TEN "\"\r\n";
    }
    return bytes;
}

inline QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs `act` in a forked child (no core dump), which ends with act's result unless something kills it;
// the child's wait status, -1 when there was no child.
inline int run_in_child(const std::function<int()> &act)
{
    const pid_t child = fork();
    if (child == 0) {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        _exit(act());
    }
    int status = -1;
    if (child > 0)
        waitpid(child, &status, 0);
    return status;
}

using ::FileSizeLimit;

} // namespace records_fixtures
