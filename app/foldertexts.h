// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/foldercheck.h"

#include <QString>

// What start-up tells the teacher about a data folder that cannot be used: plain Japanese with kanji.
namespace folder_texts {

inline QString title() { return QStringLiteral("記録のフォルダーについて"); }

inline QString what_is_wrong(FolderState state)
{
    switch (state) {
    case FolderState::missing:
        return QStringLiteral("記録のフォルダーが見つかりません。");
    case FolderState::not_a_folder:
        return QStringLiteral("記録のフォルダーの場所にあるのは、フォルダーではなくファイルです。");
    case FolderState::not_writable:
        return QStringLiteral("記録のフォルダーに書きこむことができません。"
                              "読み取り専用か、このアカウントに書きこみの許可がありません。");
    case FolderState::unreachable:
        return QStringLiteral("記録のフォルダーから応答がありません。ファイルサーバーとの接続が切れているかもしれません。");
    case FolderState::usable:
        break;
    }
    return QString();
}

inline QString what_to_do(FolderState state)
{
    if (state == FolderState::missing || state == FolderState::unreachable)
        return QStringLiteral("ファイルサーバーにつながっているか（共有フォルダーがマウントされているか）と、"
                              "フォルダーの名前を確かめてください。わからないときは、管理者に相談してください。");
    return QStringLiteral("フォルダーの場所と書きこみの許可を確かめてください。わからないときは、管理者に相談してください。");
}

// `folder` as the system writes it.
inline QString teacher_message(FolderState state, const QString &folder)
{
    return what_is_wrong(state) + QStringLiteral("\rフォルダー：") + folder + QLatin1Char('\r') + what_to_do(state)
           + QStringLiteral("\rトルポはこのまま使えます。成績と答えの記録は、フォルダーがまた使えるようになるまで、"
                            "このパソコンに残しておきます。");
}

} // namespace folder_texts
