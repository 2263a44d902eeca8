/*
 * Finds layout faults on a screen's client area, its QMainWindow's central widget, and returns
 * each fault as a readable line, or an empty list when none is found. Where text is drawn is
 * estimated from font metrics rather than read from pixels: text_rects gives the ink of a label,
 * button or PictureBox, and covering_rects gives what a control hides of its parent. Several
 * checks combine these estimates: controls or text past the client area, text, buttons or copies
 * under later siblings, an answer reaching past the equals sign, and printed lines over pictures.
 * Others grab real pixels, hiding controls for a moment to see what lies behind them and showing
 * them again afterwards.
 */
#include "support/layoutfaults.h"

#include "look/picturearea.h"
#include "look/picturebox.h"
#include "look/screenlayout.h"
#include "look/spacewraplabel.h"
#include "look/stage.h"
#include "support/contrast.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QSvgRenderer>
#include <QSvgWidget>

#include <algorithm>

namespace {

QString name_of(const QWidget *control)
{
    // An unnamed control is named by its class and its nearest named ancestor, for example "QLabel
    // in frame"; the recursion stops at a named parent or at the top.
    if (!control->objectName().isEmpty())
        return control->objectName();
    const QWidget *parent = control->parentWidget();
    return QString::fromLatin1(control->metaObject()->className()) + QStringLiteral(" in ") +
           (parent ? name_of(parent) : QStringLiteral("nothing"));
}

QString describe(const QRect &rect)
{
    return QStringLiteral("(%1, %2) %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The ink of lines drawn one below the other from `top`, each placed across `room` by `alignment`.
QRect lines_ink(const QFontMetrics &metrics, const QStringList &lines, const QRect &room, int top, int alignment)
{
    QRect ink;
    for (const QString &line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int left = room.left();
        if (alignment & Qt::AlignRight)
            left = room.right() + 1 - width;
        else if (alignment & Qt::AlignHCenter)
            left = room.left() + (room.width() - width) / 2;
        // tightBoundingRect is relative to the baseline, hence top plus ascent; lines step down by
        // lineSpacing, leading included.
        ink |= metrics.tightBoundingRect(line).translated(left, top + metrics.ascent());
        top += metrics.lineSpacing();
    }
    return ink;
}

QRect label_text(const QLabel *label)
{
    const int margin = label->margin();
    // The text's room is the contents rect less the label's margin on all four sides.
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics(label->font());
    if (const auto *wrapping = qobject_cast<const SpaceWrapLabel *>(label))  // breaks at blanks, from the top left
        return lines_ink(metrics, wrapping->lines_for(room.width()), room, room.top(), Qt::AlignLeft);
    const int flags = int(label->alignment());
    if (label->wordWrap())  // where Qt breaks the lines: the whole block, line spacing included
        return metrics.boundingRect(room, flags | Qt::TextWordWrap, label->text());
    // Without wrapping, the block's top places the lines vertically as the alignment does, and
    // lines_ink then narrows each line to its own ink.
    const QRect block = metrics.boundingRect(room, flags, label->text());
    return lines_ink(metrics, label->text().split(QLatin1Char('\n')), room, block.top(), flags);
}

QList<QRect> printed_lines(const PictureBox *box)
{
    const QFontMetrics metrics(box->font());
    QList<QRect> lines;
    int top = 0;
    for (const PictureBox::PrintedLine &line : box->printed()) {
        // The indent counts widths of the digit 0; lines start at the box's top and step by the
        // font's height, not its line spacing.
        const int left = line.indent * metrics.horizontalAdvance(QLatin1Char('0'));
        lines.append(metrics.tightBoundingRect(line.text).translated(left, top + metrics.ascent()));
        top += metrics.height();
    }
    return lines;
}

QList<QRect> estimated_texts(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text().isEmpty() ? QList<QRect>{} : QList<QRect>{label_text(label)};
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        if (button->text().isEmpty())
            return {};
        const QFontMetrics metrics(button->font());
        const QStringList lines = button->text().split(QLatin1Char('\n'));
        // A button's caption is taken as centred both ways: the block gives the first line's top,
        // and each line is centred across the button.
        const QRect block = metrics.boundingRect(button->rect(), Qt::AlignCenter, button->text());
        return {lines_ink(metrics, lines, button->rect(), block.top(), Qt::AlignHCenter)};
    }
    if (const auto *box = dynamic_cast<const PictureBox *>(control))
        return printed_lines(box);
    return {};
}

// What a control hides of the controls below it, in its parent's pixels.
QList<QRect> covering_rects(const QWidget *control)
{
    if (!control->isVisible())
        return {};
    // A control that paints its whole background hides everything under its geometry.
    const bool paints_background = control->autoFillBackground() || control->testAttribute(Qt::WA_OpaquePaintEvent);
    if (paints_background)
        return {control->geometry()};
    // A label without a background hides only its text, moved into the parent's pixels.
    if (qobject_cast<const QLabel *>(control)) {
        QList<QRect> texts = text_rects(control);
        for (QRect &text : texts)
            text = text.translated(control->pos()) & control->geometry();  // a label draws inside itself only
        return texts;
    }
    // The class name must match exactly: only a bare QWidget hides just what its children hide,
    // and any subclass counts as covering its whole geometry.
    if (QString::fromLatin1(control->metaObject()->className()) != QStringLiteral("QWidget"))
        return {control->geometry()};
    // a bare container: only what stands in it
    QList<QRect> covered;
    // The children's rects come back in this container's pixels, so they are moved by its position
    // into its parent's.
    for (const QWidget *child : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        for (const QRect &part : covering_rects(child))
            covered.append(part.translated(control->pos()));
    return covered;
}

bool is_moving(const QWidget *control, const QString &moving)
{
    // The match is on a name prefix, so "ball" covers ball1 and ball2; an empty `moving` matches
    // nothing.
    return !moving.isEmpty() && control->objectName().startsWith(moving);
}

QList<const QWidget *> visible_controls(const QWidget *area)
{
    // The area itself comes first, whatever its visibility, so its own text is checked too;
    // descendants are listed only when visible.
    QList<const QWidget *> controls{area};
    for (const QWidget *control : area->findChildren<QWidget *>())
        if (control->isVisible())
            controls.append(control);
    return controls;
}

} // namespace

QList<QRect> text_rects(const QWidget *control)
{
    QList<QRect> texts = estimated_texts(control);
    // the estimate may be off by a pixel (rounded centring, a button's border): its edge is not counted
    for (QRect &text : texts)
        text = text.adjusted(1, 1, -1, -1);
    return texts;
}

QStringList outside_client_area(const QMainWindow *screen)
{
    const QWidget *area = screen->centralWidget();
    // The client rectangle starts at 0, 0 in the area's pixels, with its size taken from
    // client_size.
    const QRect client(QPoint(0, 0), client_size(screen));
    QStringList faults;
    for (const QWidget *control : visible_controls(area)) {
        const QPoint origin = control->mapTo(area, QPoint(0, 0));
        const QRect place(origin, control->size());
        // contains needs the whole control inside, so a control one pixel past the edge is a
        // fault.
        if (!client.contains(place))
            faults << name_of(control) + QStringLiteral(" at ") + describe(place);
        for (const QRect &text : text_rects(control))
            if (!client.contains(text.translated(origin)))
                faults << name_of(control) + QStringLiteral("'s text at ") + describe(text.translated(origin));
    }
    // The client area is named once, ahead of the faults, and only when there are faults.
    if (!faults.isEmpty())
        faults.prepend(QStringLiteral("client area ") + describe(client) + QStringLiteral(":"));
    return faults;
}

namespace {

// Controls drawn above `part` of `control` (in its own pixels): a later sibling of it or of one of its containers.
// Controls of the kind `touching` may lie on one another: rows and grids of copies share their edges (a pixel
// more where their places round apart).
QStringList covered_by(const QWidget *area, const QWidget *control, const QRect &part, const QString &what,
                       const QString &moving, const QMetaObject *touching = nullptr)
{
    QStringList faults;
    // The loop walks up from the control to the area, so the control must lie inside the area, or
    // parentWidget runs out before the area is met.
    for (const QWidget *level = control; level != area; level = level->parentWidget()) {
        const QWidget *parent = level->parentWidget();
        // The part is re-expressed in each level's parent's pixels, where the siblings' covering
        // rects are.
        const QRect in_parent = part.translated(control->mapTo(parent, QPoint(0, 0)));
        const QObjectList stack = parent->children();
        // Children later in the parent's list are painted after `level`, and so above it; earlier
        // ones lie below and are skipped.
        for (qsizetype k = stack.indexOf(level) + 1; k < stack.size(); ++k) {
            const auto *above = qobject_cast<const QWidget *>(stack[k]);
            // Two controls that both move about may cross each other by design.
            if (!above || (is_moving(above, moving) && is_moving(control, moving)))
                continue;
            // Any control of the `touching` kind is passed over, since rows and grids of that kind
            // share their edges.
            if (touching && above->metaObject()->inherits(touching))
                continue;
            const QList<QRect> covering = covering_rects(above);
            // Each covering control gives one fault, however many of its rects overlap.
            if (std::any_of(covering.begin(), covering.end(),
                            [&](const QRect &covered) { return covered.intersects(in_parent); }))
                faults << name_of(control) + what + describe(in_parent) + QStringLiteral(" under ") +
                              name_of(above) + QStringLiteral(" ") + describe(above->geometry());
        }
    }
    return faults;
}

} // namespace

QStringList covered_texts(const QMainWindow *screen, const QString &moving)
{
    const QWidget *area = screen->centralWidget();
    QStringList faults;
    for (const QWidget *control : visible_controls(area))
        for (const QRect &ink : text_rects(control))
            faults += covered_by(area, control, ink & control->rect(), QStringLiteral("'s text "), moving);
    return faults;
}

QStringList covered_buttons(const QMainWindow *screen)
{
    const QWidget *area = screen->centralWidget();
    QStringList faults;
    for (const QAbstractButton *button : area->findChildren<QAbstractButton *>())
        if (button->isVisible())
            faults += covered_by(area, button, button->rect(), QStringLiteral(" "), {},
                                 &QAbstractButton::staticMetaObject);
    return faults;
}

// PictureBox has no meta-object of its own: findChildren cannot tell it from any widget.
QList<const PictureBox *> picture_boxes(const QWidget *area)
{
    QList<const PictureBox *> boxes;
    for (const QWidget *control : area->findChildren<QWidget *>())
        if (const auto *box = dynamic_cast<const PictureBox *>(control))
            boxes.append(box);
    return boxes;
}

QStringList copies_outside_their_box(const QMainWindow *screen)
{
    const QWidget *area = screen->centralWidget();
    QStringList faults;
    for (const QSvgWidget *copy : area->findChildren<QSvgWidget *>()) {
        const QWidget *box = copy->parentWidget();
        // A copy placed straight on the area has no box to stay inside.
        if (!copy->isVisible() || box == area)
            continue;
        // The copy's geometry and box->rect() are both in the box's pixels, and the copy must fit
        // wholly inside.
        if (!box->rect().contains(copy->geometry()))
            faults << name_of(copy) + QStringLiteral(" at ") + describe(copy->geometry()) +
                          QStringLiteral(" past its box ") + name_of(box) + QStringLiteral(" ") + describe(box->rect());
        // Copies may lie on copies; anything else above a copy is a fault.
        faults += covered_by(area, copy, copy->rect(), QStringLiteral(" "), {}, &QSvgWidget::staticMetaObject);
    }
    return faults;
}

QStringList answer_over_equals(const QMainWindow *screen)
{
    const QWidget *area = screen->centralWidget();
    const auto *answer = area->findChild<QLabel *>(QStringLiteral("lblkotae"));
    const auto *equals = area->findChild<QLabel *>(QStringLiteral("lblha"));
    // When either label is missing or hidden, there is nothing to compare.
    if (!answer || !equals || !answer->isVisible() || !equals->isVisible())
        return {};
    const QList<QRect> answer_ink = text_rects(answer);
    const QList<QRect> equals_ink = text_rects(equals);
    if (answer_ink.isEmpty() || equals_ink.isEmpty())
        return {};
    // Only the first text rect of each label is used; both are moved into the area's pixels so
    // they can be compared.
    const QRect shown = answer_ink.constFirst().translated(answer->mapTo(area, QPoint(0, 0)));
    const QRect sign = equals_ink.constFirst().translated(equals->mapTo(area, QPoint(0, 0)));
    // The check passes only when the answer's ink starts right of the sign's last column, so
    // touching counts as a fault.
    if (shown.left() > sign.right())
        return {};
    return {QStringLiteral("the answer \"%1\" at %2 reaches left of \"%3\" at %4")
                .arg(answer->text(), describe(shown), equals->text(), describe(sign))};
}

QStringList prints_over_pictures(const QMainWindow *screen)
{
    QStringList faults;
    for (const PictureBox *box : picture_boxes(screen->centralWidget())) {
        if (!box->isVisible() || box->pictures().isEmpty())
            continue;
        // The box's pictures alone, each rendered by QSvgRenderer from drawn.picture into its area
        // on a transparent image the size of the box.
        QImage pictures(box->size(), QImage::Format_ARGB32_Premultiplied);
        pictures.fill(Qt::transparent);
        {
            // The painter lives in its own block, so it has finished before the pixels are read.
            QPainter painter(&pictures);
            for (const PictureBox::DrawnPicture &drawn : box->pictures())
                QSvgRenderer(drawn.picture).render(&painter, QRectF(drawn.area));
        }
        const QList<QRect> lines = printed_lines(box);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The line is clipped to the image so that pixel reads stay in bounds; the fault still
            // reports the whole line.
            const QRect line = lines[i] & pictures.rect();
            int inked = 0;
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = line.left(); x <= line.right(); ++x)
                    inked += qAlpha(pictures.pixel(x, y)) > 0;
            if (inked > 0)
                faults << name_of(box) + QStringLiteral("'s line \"") + box->printed()[i].text +
                              QStringLiteral("\" at ") + describe(lines[i]) + QStringLiteral(" over ") +
                              QString::number(inked) + QStringLiteral(" pixels of its picture");
        }
    }
    return faults;
}

namespace {

// The share of a band of columns whose pixels differ from `bare`.
double drawn_share(const QImage &image, int from, int to, QColor bare)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x)
            drawn += image.pixelColor(x, y) != bare;
    // max(1, …) keeps an empty band from dividing by zero.
    return double(drawn) / std::max(1, (to - from) * image.height());
}

} // namespace

QStringList off_centre_or_bare_sides(const QMainWindow *screen)
{
    QWidget *stage = screen->centralWidget()->findChild<QWidget *>(QStringLiteral("stage"),
                                                                   Qt::FindDirectChildrenOnly);
    // Screens with no stage among the area's direct children get no faults here.
    if (!stage)
        return {};
    QStringList faults;
    for (const QWidget *control : screen->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != stage && control->isVisible())
            faults << name_of(control) + QStringLiteral(" beside the stage, not on it");
    const QSize client = client_size(screen);
    // stage_rect gives where the stage belongs for this client size; any other geometry is a
    // fault.
    if (stage->geometry() != stage_rect(client))
        faults << QStringLiteral("the stage at ") + describe(stage->geometry()) + QStringLiteral(", not ") +
                      describe(stage_rect(client));
    // For the background alone, the stage is hidden for one grab and shown again straight after.
    stage->hide();
    const QImage background = screen->centralWidget()->grab().toImage();
    stage->show();
    const QColor bare = screen->centralWidget()->palette().color(QPalette::Window);
    // Each side band is a twentieth of the width, at least one column wide: 1280 px gives 64.
    const int band = std::max(1, background.width() / 20);
    const double left = drawn_share(background, 0, band, bare);
    const double right = drawn_share(background, background.width() - band, background.width(), bare);
    // The sides are uneven when their shares differ by more than half the larger one and that
    // share is over 2 %. Left 10 % and right 4 % fails (6 > 5); left 1 % and right 0 % passes,
    // since 1 % is under 2 %.
    if (std::abs(left - right) > 0.5 * std::max(left, right) && std::max(left, right) > 0.02)
        faults << QStringLiteral("the background draws %1 % of its left edge band, %2 % of its right")
                      .arg(qRound(100 * left))
                      .arg(qRound(100 * right));
    return faults;
}

QStringList texts_over_drawings(const QMainWindow *screen, const QStringList &on_picture)
{
    QWidget *client = screen->centralWidget();
    // Without a stage there is no check, since labels are looked for on the stage only.
    QWidget *stage = client->findChild<QWidget *>(QStringLiteral("stage"), Qt::FindDirectChildrenOnly);
    if (!stage)
        return {};
    QList<QLabel *> texts;
    for (QLabel *label : stage->findChildren<QLabel *>())
        if (label->isVisibleTo(screen) && !label->text().isEmpty() && !on_picture.contains(label->objectName()))
            texts << label;
    // the drawings alone: every control hidden but the pictures the screen draws under them
    QList<QWidget *> hidden;
    // Hiding the direct children is enough, because deeper controls go with their container; each
    // hidden one is remembered so it can be shown again.
    for (QWidget *control : stage->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control->isVisible() && !dynamic_cast<PictureArea *>(control)) {
            control->hide();
            hidden << control;
        }
    const QImage drawings = client->grab().toImage();
    for (QWidget *control : hidden)
        control->show();

    QStringList faults;
    for (const QLabel *label : texts) {
        QRect ink;
        for (const QRect &rect : text_rects(label))
            ink |= rect;
        // The ink is the union of the label's text rects, clipped to the label, moved into client
        // pixels and clipped to the grab.
        ink = QRect(label->mapTo(client, (ink & label->rect()).topLeft()), (ink & label->rect()).size()) &
              drawings.rect();
        int uneven = 0;
        // Each row is judged against its own commonest colour, so a background that changes only
        // from row to row, such as a vertical gradient, does not count.
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            // the row's own colour: the one most of it has
            const QRgb row = dominant_colour(drawings.copy(QRect(ink.left(), y, ink.width(), 1))).rgb();
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QRgb pixel = drawings.pixel(x, y);
                // A pixel is uneven when its red, green and blue differences add up to more than
                // 48: against 200, 200, 200, a pixel of 180, 180, 180 differs by 60 and counts.
                uneven += std::abs(qRed(pixel) - qRed(row)) + std::abs(qGreen(pixel) - qGreen(row)) +
                              std::abs(qBlue(pixel) - qBlue(row)) >
                          48;
            }
        }
        // The allowance is a hundredth of the ink area, at least 4: an ink of 200×20 allows 40
        // uneven pixels.
        if (uneven > std::max(4, ink.width() * ink.height() / 100))
            faults << name_of(label) + QStringLiteral("'s text at ") + describe(ink) + QStringLiteral(" on ") +
                          QString::number(uneven) + QStringLiteral(" pixels of a drawing");
    }
    return faults;
}

QMap<QString, QRectF> drawn_pictures(const QMainWindow *screen)
{
    const QWidget *area = screen->centralWidget();
    QMap<QString, QRectF> drawn;
    // This entry is the area's own background picture, present only when the area is a PictureArea
    // that has drawn one.
    if (const auto *background = dynamic_cast<const PictureArea *>(area); background && !background->drawn_rect().isEmpty())
        drawn.insert(name_of(area) + QStringLiteral(" background"), background->drawn_rect());
    for (const PictureBox *box : picture_boxes(area)) {
        if (!box->isVisible())
            continue;
        const QPoint origin = box->mapTo(area, QPoint(0, 0));
        for (const PictureBox::DrawnPicture &picture : box->pictures())
            drawn.insert(name_of(box) + QLatin1Char(' ') + picture.picture, QRectF(picture.area.translated(origin)));
    }
    return drawn;
}
