/*
 * Measures a copy's picture as drawn on its own. drawn_copy renders the widget onto a transparent
 * image, and the checks read only that image's alpha and colour. too_close_to_edges finds the
 * bounding box of every non-transparent pixel and compares its distance from each edge with a
 * share of the image. outlined_parts flood-fills the light drawn pixels that the dark outlines
 * separate, and reports each region's share of all drawn pixels.
 */
#include "support/copypictures.h"

#include <QColor>
#include <QMargins>
#include <QtMath>
#include <QWidget>

#include <algorithm>
#include <vector>

QList<QRect> copy_displays()
{
    return {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024), QRect(0, 0, 3840, 2160)};
}

QImage drawn_copy(QWidget *copy)
{
    QImage image(copy->size(), QImage::Format_ARGB32);
    // Pixels the copy leaves unpainted keep alpha 0, which the checks below read as not drawn.
    image.fill(Qt::transparent);
    copy->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    return image;
}

namespace {

// How far the drawing keeps from each edge of the image: pixels before the first one drawn at all; -1 when blank.
QMargins clear_margins(const QImage &image)
{
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {-1, -1, -1, -1};  // nothing drawn: no margin is clear enough
    // Example: for an image 100 px wide with ink from x 10 to 89, left is 10 and right is 100 − 1
    // − 89 = 10.
    return {left, top, image.width() - 1 - right, image.height() - 1 - bottom};
}

} // namespace

QString too_close_to_edges(const QImage &image, double share)
{
    const QMargins clear = clear_margins(image);
    // The limit is rounded up, so a 101 px width at share 0.05 needs 6 clear pixels, not 5; the -1
    // margins of a blank image never pass, even at share 0.
    const int least_x = qCeil(image.width() * share);
    const int least_y = qCeil(image.height() * share);
    if (clear.left() >= least_x && clear.right() >= least_x && clear.top() >= least_y && clear.bottom() >= least_y)
        return {};
    return QStringLiteral("cell %1×%2 keeps left %3, top %4, right %5, bottom %6")
        .arg(image.width())
        .arg(image.height())
        .arg(clear.left())
        .arg(clear.top())
        .arg(clear.right())
        .arg(clear.bottom());
}

QList<double> outlined_parts(const QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    // A pixel counts as drawn only when it is half-opaque or more, so faint anti-aliased fringes
    // are not drawn.
    const auto drawn = [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= 128; };
    // the outlines are near-black (#222); inner detail lines are coloured and stay inside their part
    const auto inside = [&](int x, int y) { return drawn(x, y) && image.pixelColor(x, y).lightnessF() >= 0.2; };
    // drawn_area includes the dark outline pixels, so the parts' shares sum to less than 1. It is
    // 0 only when nothing is drawn, and then no part is found, so the division below is never
    // reached.
    int drawn_area = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            drawn_area += drawn(x, y) ? 1 : 0;

    std::vector<bool> seen(std::size_t(width) * std::size_t(height), false);
    const auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    QList<double> parts;
    std::vector<QPoint> stack;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (seen[at(x, y)] || !inside(x, y))
                continue;
            int area = 0;
            // Pixels are marked seen when pushed, not when popped, so each enters the stack at
            // most once; an explicit stack keeps large regions from deepening the call stack.
            seen[at(x, y)] = true;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++area;
                // Only the four direct neighbours are followed, so regions that touch only at a
                // corner stay apart.
                for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (next.x() < 0 || next.y() < 0 || next.x() >= width || next.y() >= height ||
                        seen[at(next.x(), next.y())] || !inside(next.x(), next.y()))
                        continue;
                    seen[at(next.x(), next.y())] = true;
                    stack.push_back(next);
                }
            }
            parts.append(double(area) / drawn_area);
        }
    std::sort(parts.begin(), parts.end(), std::greater<>());
    return parts;
}
