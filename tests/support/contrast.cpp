/*
 * Measures how well text reads against what the screen really draws behind it. unreadable_texts
 * walks the labels and buttons of a QMainWindow's central widget. For a label it grabs the text's
 * place twice, once shown and once hidden, and takes the commonest colour of the hidden grab as
 * the background (dominant_colour). A rimmed label that fails on its fill colour can still pass by
 * counting its readable ink (readable_share). The ratio comes from contrast_ratio, and the level
 * it must reach from the font's real pixel size.
 */
#include "support/contrast.h"

#include "look/outlinedtext.h"
#include "support/layoutfaults.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

double readable_share(const QImage &image, QColor background)
{
    int ink = 0;
    int readable = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only pixels exactly of the background colour are left out; anti-aliased edges in
            // between count as ink.
            if (pixel.rgb() == background.rgb())
                continue;
            ++ink;
            if (contrast_ratio(pixel, background) >= 4.5)
                ++readable;
        }
    // No ink gives 0 rather than a division by zero.
    return ink == 0 ? 0 : double(readable) / ink;
}

QImage shown_under(const QWidget *control)
{
    // The control's window must be a QMainWindow with a central widget, since the cast is
    // unchecked.
    const auto *screen = static_cast<const QMainWindow *>(control->window());
    QWidget *client = screen->centralWidget();
    return client->grab(QRect(control->mapTo(client, QPoint(0, 0)), control->size())).toImage();
}

QColor dominant_colour(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

namespace {

double needed_ratio(const QFont &font)
{
    const int pixels = QFontInfo(font).pixelSize();
    // Example: 20 px bold needs 3:1, 20 px regular needs 4.5:1, and 24 px of any weight needs 3:1.
    return pixels >= 24 || (font.bold() && pixels >= 19) ? 3 : 4.5;
}

QString ratio_text(double ratio)
{
    return QString::number(ratio, 'f', 2) + QStringLiteral(":1");
}

} // namespace

QStringList unreadable_texts(const QMainWindow *screen)
{
    QWidget *client = screen->centralWidget();
    QStringList faults;
    for (QLabel *label : client->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(screen) || label->text().isEmpty() || label->width() <= 0)
            continue;
        QRect ink;
        for (const QRect &rect : text_rects(label))
            ink |= rect;
        // Ink estimated past the label's edge is cut off, since the label draws inside itself
        // only.
        ink &= label->rect();
        if (ink.isEmpty())
            continue;
        const QRect place(label->mapTo(client, ink.topLeft()), ink.size());
        const QImage shown = client->grab(place).toImage();
        // Hiding the label and grabbing the same rectangle again gives what lies behind it; the
        // label is shown again before any check, so the screen is left as it was found.
        label->hide();
        const QImage hidden = client->grab(place).toImage();
        label->show();
        if (shown == hidden)
            continue;  // covered: nothing of it shows
        const QColor behind = dominant_colour(hidden);
        const QColor fill = label->palette().color(QPalette::WindowText);
        const double needed = needed_ratio(label->font());
        const double ratio = contrast_ratio(fill, behind);
        if (ratio >= needed)
            continue;
        // An OutlinedLabel that fails on its fill colour still passes when at least a tenth of its
        // drawn pixels, rim included, reach 4.5:1 against the background.
        if (qobject_cast<OutlinedLabel *>(label) && readable_share(shown, behind) >= 0.1)
            continue;
        faults << label->objectName() + QStringLiteral(" \"") + label->text() + QStringLiteral("\" ") + fill.name() +
                      QStringLiteral(" on ") + behind.name() + QStringLiteral(": ") + ratio_text(ratio);
    }
    for (QAbstractButton *button : client->findChildren<QAbstractButton *>()) {
        // Buttons are judged on their palette colours, not on a grab; disabled ones are skipped.
        if (!button->isVisibleTo(screen) || !button->isEnabled() || button->text().isEmpty())
            continue;
        const QColor caption = button->palette().color(QPalette::ButtonText);
        const QColor face = button->palette().color(QPalette::Button);
        const double ratio = contrast_ratio(caption, face);
        if (ratio < needed_ratio(button->font()))
            faults << button->objectName() + QStringLiteral(" \"") + button->text() + QStringLiteral("\" ") +
                          caption.name() + QStringLiteral(" on ") + face.name() + QStringLiteral(": ") +
                          ratio_text(ratio);
    }
    return faults;
}
