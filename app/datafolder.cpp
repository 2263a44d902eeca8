#include "app/datafolder.h"

#include <QDir>

QString DataFolder::file(const QString &name) const
{
    return QDir(path).filePath(name);
}
