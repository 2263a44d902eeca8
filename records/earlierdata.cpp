#include "records/earlierdata.h"

#include "records/datafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList data_files_in(const QString &folder)
{
    // no name filter: a learner's name may hold the filter's own wildcard characters
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString &name) { return !is_data_file_name(name); });
    return names;
}

} // namespace

QStringList copy_earlier_data_files(const QString &from, const DataFolder &to)
{
    const QFileInfo source(from);
    if (!source.isDir() || source.canonicalFilePath() == QFileInfo(to.path).canonicalFilePath())
        return {};
    if (!data_files_in(to.path).isEmpty())
        return {};
    QStringList copied;
    for (const QString &name : data_files_in(from)) {
        QFile file(QDir(from).filePath(name));
        // QFile::copy goes through a temporary file and never replaces a file that is there
        if (file.copy(to.file(name)))
            copied.append(name);
        else
            qCWarning(data_files_log).noquote() << "cannot copy" << file.fileName() << "to" << to.path << "-"
                                                << file.errorString();
    }
    if (!copied.isEmpty())
        qCInfo(data_files_log).noquote() << "copied the data files of an earlier build from" << from << "to"
                                         << to.path << "(the originals stay):" << copied.join(QStringLiteral(", "));
    return copied;
}
