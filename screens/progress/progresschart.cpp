#include "screens/progress/progresschart.h"

#include "screens/progress/progresstexts.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// A day's width on each side, so that the first and last points do not sit on the frame.
QDateTime start_of(QDate day) { return QDateTime(day.addDays(-1), QTime(12, 0)); }
QDateTime end_of(QDate day) { return QDateTime(day.addDays(1), QTime(12, 0)); }

QLineSeries *series_for(QChart *chart, QList<QLineSeries *> &made, const QString &exercise)
{
    for (QLineSeries *series : std::as_const(made))
        if (series->name() == exercise)
            return series;
    auto *series = new QLineSeries(chart);
    series->setName(exercise);
    series->setPointsVisible(true);
    made.append(series);
    return series;
}

void add_axes(QChart *chart, const PupilProgress &progress, const QFont &font)
{
    auto *days = new QDateTimeAxis(chart);
    days->setFormat(progress_texts::date_axis_format());
    const QDate first = progress.first_day.isValid() ? progress.first_day : QDate::currentDate();
    const QDate last = progress.last_day.isValid() ? progress.last_day : first;
    days->setRange(start_of(first), end_of(last));
    // a label a day for a week or two, fewer for longer periods
    days->setTickCount(std::clamp(static_cast<int>(first.daysTo(last)) + 3, 3, 9));
    auto *points = new QValueAxis(chart);
    points->setRange(0, 100);
    points->setTickCount(6);
    points->setLabelFormat(QStringLiteral("%d"));
    points->setTitleText(progress_texts::points_axis());
    for (QAbstractAxis *axis : std::initializer_list<QAbstractAxis *>{days, points}) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(points, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(days);
        series->attachAxis(points);
    }
}

} // namespace

QChart *make_points_chart(const PupilProgress &progress, const QFont &font)
{
    auto *chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::NoAnimation);
    QList<QLineSeries *> made;
    for (const DrillResult &drill : progress.drills)
        series_for(chart, made, drill.exercise)
            ->append(static_cast<qreal>(drill.ended.toMSecsSinceEpoch()), drill.points);
    for (QLineSeries *series : std::as_const(made))
        chart->addSeries(series);
    add_axes(chart, progress, font);
    chart->legend()->setFont(font);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setVisible(!made.isEmpty());
    // thick enough to follow at a glance, markers big enough to count the drills
    const qreal marker = QFontMetricsF(font).height() * 0.45;
    for (QLineSeries *series : std::as_const(made)) {
        QPen pen = series->pen();
        pen.setWidthF(std::max<qreal>(2.0, marker / 3));
        series->setPen(pen);
        series->setMarkerSize(marker);
    }
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}
