#include "app/filechooser.h"

#include <QDir>
#include <QFileDialog>

namespace {

FileChooser &chooser()
{
    static FileChooser installed;
    return installed;
}

} // namespace

QString choose_file_to_open(QWidget *parent, const QString &caption, const QString &filter)
{
    if (chooser())
        return chooser()(caption);
    // never the program folder: the teacher's own files are in their home
    return QFileDialog::getOpenFileName(parent, caption, QDir::homePath(), filter);
}

void set_file_chooser(FileChooser installed)
{
    chooser() = std::move(installed);
}
