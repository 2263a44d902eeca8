#pragma once

#include <QFont>
#include <QString>

// The program's own faces, "ＭＳ ゴシック", "ＭＳ Ｐゴシック" and "ＭＳ 明朝", as this machine draws them: the face itself
// where it is installed, else the BIZ UD face, else the IPA face (decided by map_font_faces).
QString gothic_face();
QString pgothic_face();
QString mincho_face();

// Decides the faces in use and makes the Gothic face the application font. Needs a QApplication and must run
// before any widget exists; until it has run, the faces are asked for by their own names.
void map_font_faces();

QFont gothic(double points, bool bold = false);
QFont pgothic(double points, bool bold = false);
QFont mincho(double points, bool bold = false);
