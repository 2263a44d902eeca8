#pragma once

#include <QString>

#include <functional>

class QWidget;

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

// The user's documents folder (the home folder where there is none): where the dialog starts.
QString documents_folder();

// Tests answer the dialog here instead of the user (an empty path cancels); nullptr restores the real dialog.
using SaveResponder = std::function<QString(const SaveRequest &)>;
void set_save_responder(SaveResponder responder);
