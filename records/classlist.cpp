#include "records/classlist.h"

#include "records/cp932.h"
#include "records/learnerlist.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

ClassListRefusal refusal_of(NameProblem problem)
{
    switch (problem) {
    case NameProblem::none:
    case NameProblem::blank:
        break;
    case NameProblem::character:
        return ClassListRefusal::character;
    case NameProblem::reserved:
        return ClassListRefusal::reserved;
    case NameProblem::too_long:
        return ClassListRefusal::too_long;
    case NameProblem::list_full:
        return ClassListRefusal::list_full;
    }
    return ClassListRefusal::blank;
}

} // namespace

std::optional<QByteArray> read_class_list(const QString &path, bool *too_big)
{
    if (too_big)
        *too_big = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // one byte past the limit tells a file that is too big, also where the size is not known beforehand
    QByteArray bytes = file.read(class_list_max_bytes + 1);
    if (bytes.size() > class_list_max_bytes) {
        if (too_big)
            *too_big = true;
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString decode_class_list(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);  // drops a leading byte order mark
    const QString text = utf8(bytes);
    return utf8.hasError() ? from_cp932(bytes) : text;
}

QList<ClassListName> class_list_names(const QString &text)
{
    static const QRegularExpression line_end(QStringLiteral("\r\n|\r|\n"));
    QList<ClassListName> names;
    const QStringList lines = text.split(line_end);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            names.append({static_cast<int>(i + 1), lines[i].trimmed()});
    return names;
}

ClassListImport import_class_list(LearnerList &learners, const QByteArray &bytes)
{
    ClassListImport import;
    for (const ClassListName &line : class_list_names(decode_class_list(bytes))) {
        if (!import.failure.ok) {
            import.refused.append({line, ClassListRefusal::not_written});
            continue;
        }
        switch (learners.add_learner(line.name)) {
        case AddResult::added:
            import.added.append(line.name);
            break;
        case AddResult::empty:
            import.refused.append({line, ClassListRefusal::blank});
            break;
        case AddResult::duplicate:
            import.refused.append({line, ClassListRefusal::duplicate});
            break;
        case AddResult::refused:
            import.refused.append({line, refusal_of(learners.refusal())});
            break;
        case AddResult::failed:
            import.failure = learners.add_failure();
            import.refused.append({line, ClassListRefusal::not_written});
            break;
        }
    }
    return import;
}
