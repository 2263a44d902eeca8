#include "screens/learners/classlistimport.h"

#include "app/filechooser.h"
#include "app/messagebox.h"
#include "records/classlist.h"
#include "records/learnerlist.h"
#include "screens/learners/learnerstexts.h"

#include <QStringList>

#include <map>

namespace {

// A whole name of hundreds of characters would stretch the box past the display.
constexpr int shown_characters = 12;

QString group_heading(ClassListRefusal reason)
{
    switch (reason) {
    case ClassListRefusal::blank:
        return learners_texts::blank_lines();
    case ClassListRefusal::character:
        return learners_texts::unusable_characters();
    case ClassListRefusal::reserved:
        return learners_texts::reserved_names();
    case ClassListRefusal::too_long:
        return learners_texts::too_long_names();
    case ClassListRefusal::list_full:
        return learners_texts::list_full_names();
    case ClassListRefusal::duplicate:
        return learners_texts::duplicate_names();
    case ClassListRefusal::not_written:
        break;
    }
    return learners_texts::unwritten_names();
}

QString shown(const QString &name)
{
    return name.size() > shown_characters ? name.left(shown_characters) + QStringLiteral("…") : name;
}

QString summary(const ClassListImport &import)
{
    if (import.added.isEmpty() && import.refused.isEmpty())
        return learners_texts::class_list_no_names();
    QStringList added;
    for (const QString &name : import.added)
        added.append(shown(name));
    QString text = import.added.isEmpty() ? learners_texts::none_added()
                                          : learners_texts::added_names(added.size()) + QStringLiteral("\r　")
                                                + added.join(QStringLiteral("、"));
    if (import.refused.isEmpty())
        return text;
    // one line for each reason, in the order of the reasons, the names in file order
    std::map<ClassListRefusal, QStringList> groups;
    for (const RefusedName &refused : import.refused)
        groups[refused.reason].append(refused.reason == ClassListRefusal::blank
                                          ? learners_texts::line_number(refused.name.line)
                                          : shown(refused.name.name));
    text += QStringLiteral("\r\r") + learners_texts::refused_names(import.refused.size());
    for (const auto &[reason, names] : groups)
        text += QStringLiteral("\r・") + group_heading(reason) + QStringLiteral("：") + names.join(QStringLiteral("、"));
    if (!import.failure.ok)
        text += QStringLiteral("\r") + file_texts::file_problem(import.failure.problem);
    return text;
}

} // namespace

bool import_from_class_list(QWidget *parent, LearnerList &learners)
{
    const QString path =
        choose_file_to_open(parent, learners_texts::class_list_caption(), learners_texts::class_list_filter());
    if (path.isEmpty())
        return false;
    bool too_big = false;
    const std::optional<QByteArray> bytes = read_class_list(path, &too_big);
    if (!bytes) {
        message_ok(parent, too_big ? learners_texts::class_list_too_big() : learners_texts::class_list_unreadable(),
                   learners_texts::class_list_title());
        return false;
    }
    const ClassListImport import = import_class_list(learners, *bytes);
    message_ok(parent, summary(import), learners_texts::class_list_title());
    return !import.added.isEmpty();
}
