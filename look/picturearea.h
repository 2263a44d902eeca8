#pragma once

#include <QImage>
#include <QSvgRenderer>
#include <QWidget>

#include <optional>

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

    // How a picture drawn in design units continues across an area wider or narrower than the design: the parts
    // left of `cut_left` and right of `cut_right` (picture units) keep to the area's left and right edges; between
    // them, slices `pitch` wide, taken in turn from [cut_left, cut_right], fill the room, all stretched alike so
    // that a whole number of them fits. A frame made of a row of like pieces thus keeps its pieces whole, its
    // corners and its sides at every width.
    struct Continuation
    {
        double cut_left, cut_right, pitch;
    };
    void set_continuation(Continuation continuation);

    // Where the picture is drawn now, in the area's pixels; empty without a picture.
    QRectF drawn_rect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paint_continued(QPainter &painter);

    QSvgRenderer picture_;
    QSizeF drawn_size_;
    float design_scale_ = 0;  // 0: not drawn in design units
    std::optional<Continuation> continuation_;
    QImage continued_;  // the continued picture as last drawn: it is made again only for a new size or scale
};
