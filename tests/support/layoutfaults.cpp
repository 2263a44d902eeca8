#include "support/layoutfaults.h"

#include "app/screenlayout.h"
#include "kit/picturebox.h"
#include "kit/spacewraplabel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>

#include <algorithm>

namespace {

QString name_of(const QWidget *control)
{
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
        ink |= metrics.tightBoundingRect(line).translated(left, top + metrics.ascent());
        top += metrics.lineSpacing();
    }
    return ink;
}

QRect label_text(const QLabel *label)
{
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics(label->font());
    if (const auto *wrapping = qobject_cast<const SpaceWrapLabel *>(label))  // breaks at blanks, from the top left
        return lines_ink(metrics, wrapping->lines_for(room.width()), room, room.top(), Qt::AlignLeft);
    const int flags = int(label->alignment());
    if (label->wordWrap())  // where Qt breaks the lines: the whole block, line spacing included
        return metrics.boundingRect(room, flags | Qt::TextWordWrap, label->text());
    const QRect block = metrics.boundingRect(room, flags, label->text());
    return lines_ink(metrics, label->text().split(QLatin1Char('\n')), room, block.top(), flags);
}

QList<QRect> printed_lines(const PictureBox *box)
{
    const QFontMetrics metrics(box->font());
    QList<QRect> lines;
    int top = 0;
    for (const PictureBox::PrintedLine &line : box->printed()) {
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
    const bool paints_background = control->autoFillBackground() || control->testAttribute(Qt::WA_OpaquePaintEvent);
    if (paints_background)
        return {control->geometry()};
    if (qobject_cast<const QLabel *>(control)) {
        QList<QRect> texts = text_rects(control);
        for (QRect &text : texts)
            text = text.translated(control->pos()) & control->geometry();  // a label draws inside itself only
        return texts;
    }
    if (QString::fromLatin1(control->metaObject()->className()) != QStringLiteral("QWidget"))
        return {control->geometry()};
    // a bare container: only what stands in it
    QList<QRect> covered;
    for (const QWidget *child : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        for (const QRect &part : covering_rects(child))
            covered.append(part.translated(control->pos()));
    return covered;
}

bool is_moving(const QWidget *control, const QString &moving)
{
    return !moving.isEmpty() && control->objectName().startsWith(moving);
}

QList<const QWidget *> visible_controls(const QWidget *area)
{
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
    const QRect client(QPoint(0, 0), client_size(screen));
    QStringList faults;
    for (const QWidget *control : visible_controls(area)) {
        const QPoint origin = control->mapTo(area, QPoint(0, 0));
        const QRect place(origin, control->size());
        if (!client.contains(place))
            faults << name_of(control) + QStringLiteral(" at ") + describe(place);
        for (const QRect &text : text_rects(control))
            if (!client.contains(text.translated(origin)))
                faults << name_of(control) + QStringLiteral("'s text at ") + describe(text.translated(origin));
    }
    if (!faults.isEmpty())
        faults.prepend(QStringLiteral("client area ") + describe(client) + QStringLiteral(":"));
    return faults;
}

QStringList covered_texts(const QMainWindow *screen, const QString &moving)
{
    const QWidget *area = screen->centralWidget();
    QStringList faults;
    for (const QWidget *control : visible_controls(area)) {
        for (const QRect &ink : text_rects(control)) {
            const QRect text = ink & control->rect();  // what is drawn of it
            // up through the containers: whatever is stacked above the text's control at some level
            for (const QWidget *level = control; level != area; level = level->parentWidget()) {
                const QWidget *parent = level->parentWidget();
                const QRect in_parent = text.translated(control->mapTo(parent, QPoint(0, 0)));
                const QObjectList stack = parent->children();
                for (qsizetype k = stack.indexOf(level) + 1; k < stack.size(); ++k) {
                    const auto *above = qobject_cast<const QWidget *>(stack[k]);
                    if (!above || (is_moving(above, moving) && is_moving(control, moving)))
                        continue;
                    const QList<QRect> covering = covering_rects(above);
                    if (std::any_of(covering.begin(), covering.end(),
                                    [&](const QRect &part) { return part.intersects(in_parent); }))
                        faults << name_of(control) + QStringLiteral("'s text ") + describe(in_parent) +
                                      QStringLiteral(" under ") + name_of(above) + QStringLiteral(" ") +
                                      describe(above->geometry());
                }
            }
        }
    }
    return faults;
}
