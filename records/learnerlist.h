#pragma once

#include "records/datafile.h"
#include "records/learnersformat.h"

#include <QStringList>

enum class AddResult {
    added,
    empty,      // nothing to add
    duplicate,  // exactly this name is listed already
    refused,    // not a safe name: nothing was written
    failed,     // a file could not be written: the list and the list file are as they were
};

// The learners, in the order of adding, each name once. Every change is written at once; when a write
// fails the list stays as the list file has it.
class LearnerList
{
public:
    const QStringList &names() const { return names_; }
    int size() const { return static_cast<int>(names_.size()); }
    bool empty() const { return names_.isEmpty(); }

    // Reads the list file; a missing file is an empty list, a damaged one keeps the names read. Never fails.
    void load_learners();
    AddResult add_learner(const QString &name);
    // 0 <= index < size(). The learner's records file goes first (one already gone counts as removed),
    // the list file last; when the records file cannot be removed nothing changes.
    FileResult delete_learner(int index);
    // Every learner whose records file could be removed leaves the list; then the list is saved.
    FileResult delete_all_learners();
    FileResult save_learners() const;

    // Why the last add_learner failed.
    const FileResult &add_failure() const { return add_failure_; }

private:
    QStringList names_;
    FileResult add_failure_;
};
