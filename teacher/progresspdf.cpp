#include "teacher/progresspdf.h"

#include "look/fonts.h"
#include "teacher/chartloader.h"
#include "teacher/pointscharts.h"
#include "teacher/progresstexts.h"
#include "teacher/pupilview.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace {

constexpr int pdf_dpi = 300;
constexpr int weak_lines_shown = 8;
// the chart is laid out at a screen-like size and scaled onto the page, keeping its proportions
constexpr qreal chart_scene_width = 800;

const QColor ink(0x20, 0x20, 0x20);
const QColor band(0xE3, 0xF2, 0xE1);   // soft green behind the heading
const QColor note(0xFF, 0xF8, 0xE1);   // cream behind the weak problems
const QColor frame(0xC8, 0xD8, 0xC6);

// Draws `text` wrapped inside `room` from its top; returns the height used.
int draw_wrapped(QPainter &painter, const QRect &room, const QFont &font, const QString &text,
                 int flags = Qt::AlignLeft)
{
    painter.setFont(font);
    QRect used;
    painter.drawText(room, flags | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    return used.height();
}

void draw_heading(QPainter &painter, QRect &room, const PupilProgress &progress)
{
    const int height = room.height() / 11;
    const QRect box(room.left(), room.top(), room.width(), height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    painter.drawRoundedRect(box, height / 4, height / 4);
    painter.setPen(ink);
    const QRect inside = box.adjusted(height / 3, 0, -height / 3, 0);
    painter.setFont(pgothic(20, true));
    const QString heading = progress.learner.isEmpty() ? progress_texts::pdf_everybody_heading()
                                                       : progress_texts::pdf_heading(progress.learner);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.setFont(pgothic(10));
    painter.drawText(inside, Qt::AlignRight | Qt::AlignVCenter, progress_texts::pdf_program());
    room.setTop(box.bottom() + height / 3);
}

void draw_chart(QPainter &painter, QRect &room, const PupilProgress &progress)
{
    room.setTop(room.top() + draw_wrapped(painter, room, pgothic(13, true), progress_texts::chart_title()));
    const int height = room.height() * 9 / 20;
    const QRect target(room.left(), room.top(), room.width(), height);
    if (const PointsCharts *charts = points_charts())
        charts->paint(painter, target, QSizeF(chart_scene_width, chart_scene_width * height / room.width()), progress,
                      pgothic(13));
    else
        draw_wrapped(painter, target, pgothic(12), progress_texts::chart_missing());
    room.setTop(target.bottom() + room.width() / 40);
}

// A rounded box of lines under a heading.
void draw_box(QPainter &painter, QRect &room, const QString &heading, const QStringList &lines)
{
    room.setTop(room.top() + draw_wrapped(painter, room, pgothic(13, true), heading));
    const QFont font = pgothic(12);
    const QString text = lines.join(QLatin1Char('\n'));
    const int pad = room.width() / 40;
    const QRect inside = room.adjusted(pad, pad, -pad, 0);
    const QRect needed =
        QFontMetrics(font, painter.device()).boundingRect(inside, Qt::AlignTop | Qt::TextWordWrap, text);
    const QRect box(room.left(), room.top(), room.width(), needed.height() + 2 * pad);
    painter.setPen(QPen(frame, pad / 8.0));
    painter.setBrush(note);
    painter.drawRoundedRect(box, pad, pad);
    painter.setPen(ink);
    draw_wrapped(painter, inside, font, text);
    room.setTop(box.bottom() + pad);
}

QStringList exercise_lines(const ParentsPage &content)
{
    QStringList lines;
    for (const QString &exercise : content.exercises)
        if (const OverviewCell cell = content.row.cells.value(exercise); cell.drills > 0)
            lines << QStringLiteral("・") + progress_texts::pdf_exercise_line(exercise, cell.drills, cell.average, cell.latest);
    return lines;
}

QStringList weak_lines(const QList<WeakProblem> &weak)
{
    QStringList lines;
    for (const WeakProblem &problem : weak.mid(0, weak_lines_shown))
        lines << QStringLiteral("・") + weak_line(problem);
    if (weak.size() > weak_lines_shown)
        lines << progress_texts::pdf_more_weak(static_cast<int>(weak.size()) - weak_lines_shown);
    if (weak.isEmpty())
        lines << progress_texts::pdf_no_weak();
    return lines;
}

void draw_page(QPainter &painter, const QRect &page, const ParentsPage &content)
{
    const PupilProgress &progress = content.progress;
    painter.setRenderHint(QPainter::Antialiasing);
    QRect room = page;
    draw_heading(painter, room, progress);
    room.setTop(room.top() + draw_wrapped(painter, room, pgothic(12),
                                          progress_texts::period(progress.first_day, progress.last_day,
                                                                 static_cast<int>(progress.drills.size()))));
    room.setTop(room.top() + room.width() / 60);
    draw_chart(painter, room, progress);
    const QStringList exercises = exercise_lines(content);
    if (!exercises.isEmpty())
        draw_box(painter, room, progress_texts::pdf_exercises_heading(), exercises);
    draw_box(painter, room, progress_texts::pdf_weak_heading(), weak_lines(progress.weak));
    draw_wrapped(painter, room, pgothic(12), progress_texts::pdf_closing());
    painter.setFont(pgothic(9));
    painter.drawText(page, Qt::AlignRight | Qt::AlignBottom, progress_texts::pdf_made(content.made));
}

} // namespace

QByteArray pupil_pdf(const ParentsPage &content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(pdf_dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setTitle(progress_texts::pdf_heading(progress_texts::shown_name(content.progress.learner)));
        writer.setCreator(progress_texts::pdf_program());
        QPainter painter(&writer);
        // the painter's origin is the corner inside the margins
        draw_page(painter, QRect(QPoint(0, 0), writer.pageLayout().paintRectPixels(pdf_dpi).size()), content);
    }
    return bytes;
}
