#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The learner list file "s1siyou.dat": the count line (a blank, the digits, a blank), then one name per
// line in list order; code page 932 and CR LF throughout.

inline constexpr int learners_limit = 32767;  // the count is a 16-bit number

// A line of the list that cannot be a learner here: a list brought from elsewhere may name learners this
// program refuses. It is neither shown nor chosen, but kept in the file as it stands, so no learner is lost.
struct SetAsideLine
{
    qsizetype line = 0;  // its line number in the file read, the count line being 1
    QByteArray bytes;    // the line without its line end
};

struct ParsedLearners
{
    QStringList names;                 // the usable names read, in file order
    QList<SetAsideLine> set_aside;     // the unusable lines among the names, in file order
    bool damaged = false;  // the count was missing or not a number, the names ran out, or a line was unusable
};

// Never fails. Blanks around the count are skipped; a count that is not a number reads every line that
// follows. Lines that could not be a learner (empty or unsafe under `name_max`) are set aside; a repeated
// name is the learner listed before and is left out. Names and set-aside lines together are at most
// learners_limit.
ParsedLearners parse_learners(const QByteArray &bytes, int name_max);

// The file for `names`, followed by the set-aside lines byte for byte (the count takes them in); nothing
// when the C library has no CP932 converter.
std::optional<QByteArray> format_learners(const QStringList &names, const QList<SetAsideLine> &set_aside = {});

// The longest file name `folder` takes, in bytes.
int data_file_name_max(const QString &folder);

// Why a name cannot become a learner.
enum class NameProblem {
    none,
    blank,      // empty, or spaces alone (half- or full-width)
    character,  // "/", "\", a control character, the double quote, or one code page 932 does not give back
    reserved,   // "." and "..", and "seiseki" and "siyou" in any letter case: the program's own files
    too_long,   // its records file's name (with the temporary name of a save) is longer than the folder takes
    list_full,  // not the name's own: the list holds learners_limit lines already (LearnerList only)
};

// Whether `name` can become a learner, and if not why: its records file "s1" + name + ".dat" must be a file of
// its own in the data folder, no longer than `name_max` bytes, and give the name back unchanged. Never list_full.
NameProblem learner_name_problem(const QString &name, int name_max);
inline bool learner_name_is_safe(const QString &name, int name_max)
{
    return learner_name_problem(name, name_max) == NameProblem::none;
}
