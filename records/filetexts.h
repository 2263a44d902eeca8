#pragma once

#include "records/datafile.h"

#include <QString>

// Words the records and learner screens share for a data file that could not be written.
namespace file_texts {

// Why a file could not be written, in words a teacher understands.
inline QString file_problem(FileProblem problem)
{
    switch (problem) {
    case FileProblem::disk_full:
        return QStringLiteral("ディスクがいっぱいです。");
    case FileProblem::not_permitted:
        return QStringLiteral("成績のファイルかフォルダーに書きこむことができません。");
    case FileProblem::busy:
        return QStringLiteral("ほかのトルポが成績を使っています。しばらくしてから、もういちどためしてください。");
    case FileProblem::no_converter:
        return QStringLiteral("このコンピューターでは成績の文字を変換できません。");
    case FileProblem::none:
    case FileProblem::other:
        break;
    }
    return QStringLiteral("成績のファイルに書きこむときにエラーがおきました。");
}

} // namespace file_texts
