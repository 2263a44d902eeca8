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

    // Draws the picture in design units, as the controls are placed: its natural size (its size at the design
    // height) times `scale`. Where that is wider than the area, it is squeezed to the area's width, so that a
    // frame keeps both its sides.
    void set_design_scale(float scale);

    // Where the picture is drawn now, in the area's pixels; empty without a picture.
    QRectF drawn_rect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer picture_;
    QSizeF drawn_size_;
    float design_scale_ = 0;  // 0: not drawn in design units
};
