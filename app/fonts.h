#pragma once

#include <QFont>
#include <QString>

// The program's own faces. Where a machine lacks them, start-up maps them to the BIZ UD faces, or the IPA faces
// where those are missing too.
inline QString gothic_face() { return QStringLiteral("ＭＳ ゴシック"); }
inline QString pgothic_face() { return QStringLiteral("ＭＳ Ｐゴシック"); }
inline QString mincho_face() { return QStringLiteral("ＭＳ 明朝"); }

// Needs a QApplication and must run before any widget exists. Makes the screens' Gothic face the application font.
void map_font_faces();

QFont gothic(double points, bool bold = false);
QFont pgothic(double points, bool bold = false);
QFont mincho(double points, bool bold = false);
