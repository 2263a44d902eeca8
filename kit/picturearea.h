#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A window's client area with one drawing at its natural size from the top-left corner, under the
// controls. It is painted again whenever it is uncovered, so it stays as the window's own picture.
class PictureArea : public QWidget
{
public:
    // An empty path: no drawing, only the background.
    explicit PictureArea(const QString &picture, QWidget *parent = nullptr);

    void set_picture(const QString &picture);
    QSize picture_size() const;

    // Draws the picture at `size` instead of its natural size, for a drawing sized in design units on a
    // screen that scales its design; an empty size goes back to the natural one.
    void set_drawn_size(QSizeF size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer picture_;
    QSizeF drawn_size_;
};
