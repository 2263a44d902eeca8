#pragma once

#include <QChart>
#include <QChartView>
#include <QtGlobal>

// The chart a progress view shows. The view is a QChartView only when the charts' module was loaded: anything
// else ends the test, saying so.
inline QChart *chart_of(QWidget *view)
{
    auto *chart_view = qobject_cast<QChartView *>(view);
    if (!chart_view || !chart_view->chart())
        qFatal("the progress view shows no chart: the charts' module was not loaded");
    return chart_view->chart();
}
