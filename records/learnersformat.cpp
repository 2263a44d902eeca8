#include "records/learnersformat.h"

#include "records/cp932.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <unistd.h>

namespace {

// A save writes "<file>.XXXXXX" beside the file before renaming it, so that name must fit too.
constexpr int temporary_suffix_length = 7;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

ParsedLearners parse_learners(const QByteArray &bytes, int name_max)
{
    ParsedLearners parsed;
    QList<QByteArray> lines = bytes.split('\n');
    // the CR LF of the last line leaves an empty piece behind it, which is no line
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.isEmpty()) {
        parsed.damaged = true;
        return parsed;
    }

    QByteArray count_text = lines.front();
    while (!count_text.isEmpty() && is_blank(count_text.front()))
        count_text.remove(0, 1);
    while (!count_text.isEmpty() && is_blank(count_text.back()))
        count_text.chop(1);
    bool is_number = false;
    const int count = count_text.toInt(&is_number);
    if (!is_number || count < 0)
        parsed.damaged = true;
    qsizetype to_read = lines.size() - 1;
    if (!parsed.damaged) {
        if (count > to_read)
            parsed.damaged = true;
        else
            to_read = count;
    }

    QSet<QString> listed;  // a list of thousands is read at every change: no search through it per name
    for (qsizetype i = 1; i <= to_read && parsed.names.size() + parsed.set_aside.size() < learners_limit; ++i) {
        const QString name = from_cp932(lines[i]);
        if (!learner_name_is_safe(name, name_max)) {
            parsed.set_aside.append({i + 1, lines[i]});
        } else if (!listed.contains(name)) {
            listed.insert(name);
            parsed.names.append(name);
        } else {
            parsed.damaged = true;
        }
    }
    if (!parsed.set_aside.isEmpty())
        parsed.damaged = true;
    return parsed;
}

std::optional<QByteArray> format_learners(const QStringList &names, const QList<SetAsideLine> &set_aside)
{
    QByteArray bytes = ' ' + QByteArray::number(names.size() + set_aside.size()) + " \r\n";
    for (const QString &name : names) {
        const Cp932Text encoded = to_cp932(name);
        if (!encoded.converter_found)
            return std::nullopt;
        bytes += encoded.bytes + "\r\n";
    }
    for (const SetAsideLine &line : set_aside)
        bytes += line.bytes + "\r\n";
    return bytes;
}

int data_file_name_max(const QString &folder)
{
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? static_cast<int>(max) : 255;
}

NameProblem learner_name_problem(const QString &name, int name_max)
{
    // blanks alone name nobody: a blank row in the list, a heading that greets no one
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); };
    if (std::all_of(name.begin(), name.end(), blank))
        return NameProblem::blank;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NameProblem::reserved;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"')
            || c.category() == QChar::Other_Control)
            return NameProblem::character;
    }
    for (const QLatin1String taken : {QLatin1String("seiseki"), QLatin1String("siyou")})
        if (name.compare(taken, Qt::CaseInsensitive) == 0)
            return NameProblem::reserved;
    const Cp932Text encoded = to_cp932(name);
    if (!encoded.converter_found || !encoded.unencodable.isEmpty() || from_cp932(encoded.bytes) != name)
        return NameProblem::character;
    const QString file_name = QStringLiteral("s1") + name + QStringLiteral(".dat");
    if (QFile::encodeName(file_name).size() + temporary_suffix_length > name_max)
        return NameProblem::too_long;
    return NameProblem::none;
}
