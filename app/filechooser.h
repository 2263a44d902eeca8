#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file a teacher picks in the desktop's open dialog, starting in their home folder; empty when they cancel.
// filter: as QFileDialog takes it, "テキストファイル (*.txt);;すべてのファイル (*)".
QString choose_file_to_open(QWidget *parent, const QString &caption, const QString &filter);

// Tests and the render tool pick here instead of the dialog; nullptr restores the dialog.
using FileChooser = std::function<QString(const QString &caption)>;
void set_file_chooser(FileChooser chooser);

// The save dialog of exports: the teacher chooses where a file goes, starting in the documents folder, so that
// nothing lands unasked in the program's folder.
struct SaveRequest
{
    QString title;      // the dialog's caption
    QString file_name;  // suggested, without a folder: "クラスの成績.csv"
    QString filter;     // "CSVファイル (*.csv)"; its first pattern's suffix is added to a name typed without one
};

// The path chosen, or empty when the teacher cancels.
QString choose_save_path(QWidget *parent, const SaveRequest &request);

// The user's documents folder (the home folder where there is none): where the save dialog starts.
QString documents_folder();

// Tests and the render tool answer the save dialog here (an empty path cancels); nullptr restores the dialog.
using SaveResponder = std::function<QString(const SaveRequest &)>;
void set_save_responder(SaveResponder responder);
