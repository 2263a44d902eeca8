#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>

// A box that keeps what was drawn on it, as the program's picture boxes do: filled rectangles and
// lines of printed text stay in its image and show again whenever the box is uncovered. Controls placed
// inside it sit over the image.
class PictureBox : public QWidget
{
public:
    struct PrintedLine
    {
        QString text;
        QColor colour;
        int indent;
        bool operator==(const PrintedLine &) const = default;
    };

    explicit PictureBox(QWidget *parent = nullptr);

    // The image takes the box's colour (QPalette::Window) and printing starts again at the top-left.
    void clear();

    void fill_rect(const QRect &area, QColor colour);

    struct DrawnPicture
    {
        QString picture;
        QRect area;
    };

    // Draws the SVG picture with its top-left corner at `at`, at its natural size times `scale` (a picture
    // drawn in design units on a scaled screen); later prints go over it.
    void draw_picture(const QString &picture, QPoint at = {}, float scale = 1);

    // The box's font at `points`, or smaller where one of `lines` would reach past the box's right edge.
    void fit_font(double points, const QList<PrintedLine> &lines);

    // Prints one line in the box's font and the given colour, `indent` character widths from the left edge,
    // below the line printed before (the first at the top after clear()), without a background of its own; a
    // colour that does not read on the box's gets a dark rim.
    void print_line(const QString &text, QColor colour, int indent = 0);
    // A number is printed as its decimal digits with one blank before them.
    static QString number_text(int number);

    int next_line_top() const { return next_top_; }
    // The lines printed since the last clear(), in order: what the box reads, for tests and checks.
    const QList<PrintedLine> &printed() const { return printed_; }
    // The pictures drawn since the last clear(), in order.
    const QList<DrawnPicture> &pictures() const { return pictures_; }
    const QImage &image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit_image();

    QImage image_;
    int next_top_ = 0;
    QList<PrintedLine> printed_;
    QList<DrawnPicture> pictures_;
};
