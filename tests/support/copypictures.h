#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Checks of the pictures a pupil counts, as one copy draws itself into its cell on a screen.

// Displays at which the copies are measured: the smallest cells, a 5:4 one and the largest.
QList<QRect> copy_displays();

// What `copy` paints, on a transparent image of the copy's size (its cell): the picture alone, without background.
QImage drawn_copy(QWidget *copy);

// Empty when the drawing keeps at least `share` of the image's width from its left and right edges and of its
// height from its top and bottom; otherwise (also when it draws nothing) the cell's size and the margins it keeps,
// for the failure message.
QString too_close_to_edges(const QImage &image, double share);

// The parts that the dark outline strokes cut the drawing into, each as a share of the drawn area, largest first.
// A single outlined thing is one large part with small details (a leaf, a stalk); two things are two large parts.
QList<double> outlined_parts(const QImage &image);
