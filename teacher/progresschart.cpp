// The points charts' module: built apart from the program and loaded by it when a chart is first wanted.
#include "teacher/pointscharts.h"
#include "teacher/progresstexts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int most_date_labels = 10;

// The drills' days along the bottom. Each drill has its own place (x: 0 for the first, in time order), so that the
// drills of one lesson show as points of their own; each day that has drills spans its drills' places, and over many
// days each label stands for a few of them, so that at most most_date_labels show. Without drills, `first` alone.
QCategoryAxis *drills_axis(QChart *chart, const QList<DrillResult> &drills, QDate first)
{
    auto *axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    QList<QPair<QDate, qsizetype>> days;  // each day with drills, and the place after its last drill
    for (qsizetype i = 0; i < drills.size(); ++i) {
        const QDate day = drills[i].ended.date();
        if (days.isEmpty() || days.constLast().first != day)
            days.append({day, i + 1});
        else
            days.last().second = i + 1;
    }
    if (days.isEmpty())
        days.append({first, 1});
    const qsizetype step = (days.size() + most_date_labels - 1) / most_date_labels;
    axis->setStartValue(-0.5);
    for (qsizetype d = 0; d < days.size(); d += step) {
        const qsizetype end = days[std::min(d + step, days.size()) - 1].second;
        axis->append(days[d].first.toString(progress_texts::date_axis_format()), qreal(end) - 0.5);
    }
    axis->setRange(-0.5, qreal(days.constLast().second) - 0.5);
    return axis;
}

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
    const QDate first = progress.first_day.isValid() ? progress.first_day : QDate::currentDate();
    QCategoryAxis *days = drills_axis(chart, progress.drills, first);
    auto *points = new QValueAxis(chart);
    // labels 0 to 100 in twenties; a little room past both ends keeps the points at 0 and 100 whole
    points->setRange(-4, 104);
    points->setTickType(QValueAxis::TicksDynamic);
    points->setTickAnchor(0);
    points->setTickInterval(20);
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

// A pupil's points per drill over time: one line per exercise in the order the drills first met it, a point per
// finished drill (x: its place among the drills in time order, y: its points), the drills' days along the bottom
// (a QCategoryAxis over the same places), 0 to 100 up the side; `font` sets the text size.
QChart *make_points_chart(const PupilProgress &progress, const QFont &font)
{
    auto *chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::NoAnimation);
    QList<QLineSeries *> made;
    for (qsizetype place = 0; place < progress.drills.size(); ++place)
        series_for(chart, made, progress.drills[place].exercise)->append(qreal(place), progress.drills[place].points);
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

class Charts final : public PointsCharts
{
public:
    QWidget *make_view(QWidget *parent) const override
    {
        auto *view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void show(QWidget *view, const PupilProgress &progress, const QFont &font) const override
    {
        auto *chart_view = static_cast<QChartView *>(view);
        QChart *old = chart_view->chart();
        chart_view->setChart(make_points_chart(progress, font));
        delete old;
    }

    void paint(QPainter &painter, const QRectF &target, const QSizeF &layout, const PupilProgress &progress,
               const QFont &font) const override
    {
        QGraphicsScene scene;
        QChart *chart = make_points_chart(progress, font);
        scene.addItem(chart);  // the scene owns it
        chart->setGeometry(QRectF(QPointF(0, 0), layout));
        chart->setBackgroundRoundness(0);
        // the chart lays out its axes and legend on the layout request that its new size posted
        QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
        scene.render(&painter, target, QRectF(QPointF(0, 0), layout));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const PointsCharts *torupo_points_charts()
{
    static const Charts charts;
    return &charts;
}
