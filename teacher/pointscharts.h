#pragma once

#include "records/progress.h"

class QFont;
class QPainter;
class QRectF;
class QSizeF;
class QWidget;

// The points chart of the progress screen and of the parents' page. It lives in a module of its own, with Qt
// Charts behind it: the module is loaded when a chart is first wanted, so that a child's start of the program
// never maps and relocates a library for a screen only the teacher opens. The module is built with the program
// and uses nothing of it but these plain types, passed across this interface.
class PointsCharts
{
public:
    // An empty chart view for a screen, a Qt Charts QChartView.
    virtual QWidget *make_view(QWidget *parent) const = 0;
    // Shows `progress` in a view from make_view, its text in `font`.
    virtual void show(QWidget *view, const PupilProgress &progress, const QFont &font) const = 0;
    // Draws `progress`'s chart into `target`: laid out at `layout` size (its text in `font`), then scaled to fit.
    virtual void paint(QPainter &painter, const QRectF &target, const QSizeF &layout, const PupilProgress &progress,
                       const QFont &font) const = 0;

protected:
    ~PointsCharts() = default;
};

// The module's file, and its one entry point, which returns the charts; the module stays loaded for good.
inline constexpr char points_charts_module[] = "torupo_charts.so";
inline constexpr char points_charts_entry[] = "torupo_points_charts";
using PointsChartsEntry = const PointsCharts *(*)();
