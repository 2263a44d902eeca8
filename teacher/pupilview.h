#pragma once

#include "records/progress.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QListWidget;
class QTableWidget;

// One pupil's side of the progress screen: the period, the points chart, the last 10 drills and the problems
// most often answered wrong.
class PupilView : public QWidget
{
    Q_OBJECT

public:
    explicit PupilView(QWidget *parent = nullptr);

    // Shows `progress` in the view's font; the chart's text is a little smaller.
    void show_progress(const PupilProgress &progress);

    QLabel *lblkikan = nullptr;        // the period and the number of drills
    QWidget *chtten = nullptr;         // points per drill, a line per exercise (a QChartView)
    QTableWidget *grdsaikin = nullptr;  // the last 10 drills, newest first; a click opens one's answers
    QListWidget *lstnigate = nullptr;  // one line per weak problem, or a line saying there is none

protected:
    void changeEvent(QEvent *event) override;

private:
    void show_chart();
    void follow_font();
    void show_recent(const QList<DrillResult> &drills);
    void show_weak(const QList<WeakProblem> &weak);
    void open_drill(int row);

    PupilProgress shown_;
};

// The answers of one drill, opened from the last 10 drills: a modal dialog with a row per answer.
class DrillAnswersDialog : public QDialog
{
    Q_OBJECT

public:
    DrillAnswersDialog(const DrillResult &drill, const QList<AnswerLine> &answers, QWidget *parent);

    QTableWidget *grdkaitou = nullptr;  // problem, answer, right or wrong, seconds
    QLabel *lblnashi = nullptr;         // shown instead where the drill has no answers on record
};

// The line a weak problem is told in, on the screen and on the parents' page.
QString weak_line(const WeakProblem &problem);
