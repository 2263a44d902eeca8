#pragma once

#include "records/datafile.h"
#include "records/learnersformat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class LearnerList;

// A class list: a text file a teacher writes or exports, one learner's name a line, in UTF-8 or code page 932.

// Far more than any class's list: a bigger file is not one, and is not read.
inline constexpr qint64 class_list_max_bytes = 1024 * 1024;

// The file's bytes; nothing when it cannot be read or is bigger than class_list_max_bytes (`too_big` says which).
std::optional<QByteArray> read_class_list(const QString &path, bool *too_big = nullptr);

// UTF-8 when the bytes are valid UTF-8 (a byte order mark is dropped), else code page 932.
QString decode_class_list(const QByteArray &bytes);

struct ClassListName
{
    int line = 0;  // from 1
    QString name;
};

// The lines of the text that hold anything, blanks around each name dropped (a line of blanks alone gives an
// empty name); CR LF, LF and CR end a line.
QList<ClassListName> class_list_names(const QString &text);

enum class ClassListRefusal {
    blank,        // a line of blanks alone
    character,    // a character the learner files cannot hold
    reserved,     // the name of one of the program's own files
    too_long,
    list_full,
    duplicate,    // listed already, or earlier in the file
    not_written,  // a file could not be written: this name and the ones after it were not added
};

struct RefusedName
{
    ClassListName name;
    ClassListRefusal reason;
};

struct ClassListImport
{
    QStringList added;           // in file order
    QList<RefusedName> refused;  // in file order
    FileResult failure;          // why names were not_written; ok when none was
};

// Adds each name of the file's bytes through LearnerList::add_learner, the one way the learner screen adds a
// typed name (its checks, its lock), in file order; stops at the first write that fails.
ClassListImport import_class_list(LearnerList &learners, const QByteArray &bytes);
