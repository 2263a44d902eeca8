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
