// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/datafile.h"
#include "records/recordrow.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Where results and answers wait that could not be written to the data folder when they came (another copy held
// the lock too long, the class folder was not there, the pupil ended the program meanwhile): a folder of the
// account's own on this PC, $XDG_STATE_HOME/torupo/spool. Each waiting row or batch of answers is one file, written
// whole before it counts (a crash leaves no half of it), named so that the names sort in the order they came.
// merge() writes them into their data folder in that order, each exactly once, and removes them.
//
// An entry being worked on is claimed: renamed with this PC and process added, so that another copy of the program
// on the same account never takes it as well. A claim of a process that has ended is taken back. Before merge()
// saves a row, it notes in the entry, under the file's lock, the place the row gets: when the process ends in the
// moment between the save and the removal of the entry, the row found in that place is not saved again. (A row
// whose own program ended in that moment is saved again: twice rather than never.)
class Spool
{
public:
    // `folder` is made (0700) when the first entry is put.
    explicit Spool(QString folder);

    const QString &folder() const { return folder_; }

    // A row of the learner's (or everybody's, empty) records file in `data`. The entry is put claimed by this
    // process, which goes on trying to save the row itself: done() when it is saved, release() when it is not.
    // Empty when the entry could not be written.
    QString put_row(const DataFolder &data, const QString &learner, const RecordRow &row);
    // Answers for the history of `data`, as history_line() gives them; for merge() to write. false when the entry
    // could not be written.
    bool put_answers(const DataFolder &data, const QByteArray &lines);

    // The claimed entry `name` (from put_row) is in its data folder: it goes.
    void done(const QString &name);
    // The claimed entry `name` was not saved: merge() takes it.
    void release(const QString &name);

    // Writes every entry for `data` that nobody works on into it, oldest first, and removes it; stops at the first
    // that cannot be written (its data folder is away, a lock is held), so that the order stays. Waits up to
    // `wait` milliseconds for each lock. Returns how many entries for `data` still wait.
    int merge(const DataFolder &data, int wait);
    // How many entries for `data` wait, claimed or not.
    int waiting(const DataFolder &data) const;

private:
    struct Entry;
    // Writes `content` whole as a new entry of `kind`; its name, or empty.
    QString put(const QByteArray &content, const QString &kind, bool claimed);
    // Writes `content` whole as the entry `name`, in its place.
    bool write_as(const QByteArray &content, const QString &name);
    // Saves the row of `entry` (claimed as `claimed`) into its file; false when it cannot now.
    bool save_row(const DataFolder &data, const Entry &entry, const QString &claimed, int wait);
    QList<Entry> entries_of(const DataFolder &data) const;

    QString folder_;
};

// $XDG_STATE_HOME/torupo/spool, or ~/.local/state/torupo/spool; a relative XDG_STATE_HOME counts as unset.
QString spool_folder_of(const QString &xdg_state_home, const QString &home);
