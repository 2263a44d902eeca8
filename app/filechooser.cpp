#include "app/filechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

FileChooser &chooser()
{
    static FileChooser installed;
    return installed;
}

SaveResponder &save_responder()
{
    static SaveResponder installed;
    return installed;
}

// "csv" from "CSVファイル (*.csv)"
QString first_suffix(const QString &filter)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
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

QString documents_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString choose_save_path(QWidget *parent, const SaveRequest &request)
{
    if (save_responder())
        return save_responder()(request);
    QFileDialog dialog(parent, request.title, QDir(documents_folder()).filePath(request.file_name), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(first_suffix(request.filter));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void set_save_responder(SaveResponder installed)
{
    save_responder() = std::move(installed);
}
