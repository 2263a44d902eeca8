#include "records/learnerlist.h"

#include "records/recordstable.h"

namespace {

const QString list_file_name = QStringLiteral("s1siyou.dat");

// The only place that touches files: the list file and the learners' records files, by bare name in the
// current folder, which is the data folder.
namespace store {

std::optional<QByteArray> read_list()
{
    return read_whole_file(list_file_name);
}

FileResult write_list(const QStringList &names)
{
    const std::optional<QByteArray> bytes = format_learners(names);
    if (!bytes)
        return {false, QStringLiteral("The C library cannot convert text to Shift-JIS (CP932).")};
    return write_whole_file(list_file_name, *bytes);
}

FileResult create_records(const QString &name)
{
    return create_empty_records_file(name);
}

FileResult delete_records(const QString &name)
{
    return delete_records_file(name);
}

} // namespace store

} // namespace

void LearnerList::load_learners()
{
    const std::optional<QByteArray> bytes = store::read_list();
    names_ = bytes ? parse_learners(*bytes).names : QStringList();
}

AddResult LearnerList::add_learner(const QString &name)
{
    add_failure_ = {};
    if (name.isEmpty())
        return AddResult::empty;
    if (names_.contains(name))
        return AddResult::duplicate;
    if (!learner_name_is_safe(name) || names_.size() >= learners_limit)
        return AddResult::refused;
    add_failure_ = store::create_records(name);
    if (!add_failure_.ok)
        return AddResult::failed;
    names_.append(name);
    add_failure_ = save_learners();
    if (!add_failure_.ok) {
        // the list file does not name the learner, so no records file is left for them either
        names_.removeLast();
        store::delete_records(name);
        return AddResult::failed;
    }
    return AddResult::added;
}

FileResult LearnerList::delete_learner(int index)
{
    Q_ASSERT(index >= 0 && index < names_.size());
    const QString name = names_[index];
    FileResult result = store::delete_records(name);
    if (!result.ok)
        return result;
    names_.removeAt(index);
    result = save_learners();
    if (!result.ok)
        names_.insert(index, name);  // the list file still names the learner
    return result;
}

FileResult LearnerList::delete_all_learners()
{
    FileResult first_failure;
    QStringList kept;
    for (const QString &name : std::as_const(names_)) {
        const FileResult removed = store::delete_records(name);
        if (!removed.ok) {
            kept.append(name);
            if (first_failure.ok)
                first_failure = removed;
        }
    }
    const QStringList before = names_;
    names_ = kept;
    const FileResult saved = save_learners();
    if (!saved.ok) {
        names_ = before;
        return saved;
    }
    return first_failure;
}

FileResult LearnerList::save_learners() const
{
    return store::write_list(names_);
}
