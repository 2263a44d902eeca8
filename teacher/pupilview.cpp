#include "teacher/pupilview.h"

#include "look/look.h"
#include "look/screenlayout.h"
#include "teacher/chartloader.h"
#include "teacher/pointscharts.h"
#include "teacher/progresstexts.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// The charts' view, or where their module cannot be loaded, a line saying so: the rest of the screen still works.
QWidget *make_chart_view(QWidget *parent)
{
    if (const PointsCharts *charts = points_charts())
        return charts->make_view(parent);
    auto *missing = new QLabel(progress_texts::chart_missing(), parent);
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    return missing;
}

} // namespace

QString weak_line(const WeakProblem &problem)
{
    return progress_texts::weak_line(problem.exercise, problem.problem, problem.answers, problem.wrong,
                                     problem.wrong_answers, problem.later_answers, problem.later_right);
}

PupilView::PupilView(QWidget *parent) : QWidget(parent)
{
    lblkikan = named(new QLabel(this), QStringLiteral("lblkikan"));
    chtten = named(make_chart_view(this), QStringLiteral("chtten"));
    chtten->setMinimumSize(1, 1);
    grdsaikin = named(new QTableWidget(0, 3, this), QStringLiteral("grdsaikin"));
    grdsaikin->setHorizontalHeaderLabels(progress_texts::recent_columns());
    grdsaikin->verticalHeader()->hide();
    grdsaikin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdsaikin->setSelectionMode(QAbstractItemView::NoSelection);
    grdsaikin->setFocusPolicy(Qt::NoFocus);
    grdsaikin->setWordWrap(false);
    grdsaikin->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdsaikin->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdsaikin->setToolTip(progress_texts::recent_hint());
    grdsaikin->setCursor(Qt::PointingHandCursor);
    connect(grdsaikin, &QTableWidget::cellClicked, this, [this](int row, int) { open_drill(row); });
    lstnigate = named(new QListWidget(this), QStringLiteral("lstnigate"));
    lstnigate->setSelectionMode(QAbstractItemView::NoSelection);
    lstnigate->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblkikan, 0, 0, 1, 2);
    grid->addWidget(chtten, 1, 0, 2, 1);
    grid->addWidget(heading(progress_texts::recent_heading(), this), 1, 1);
    grid->addWidget(grdsaikin, 2, 1);
    grid->addWidget(heading(progress_texts::weak_heading(), this), 3, 0, 1, 2);
    grid->addWidget(lstnigate, 4, 0, 1, 2);
    // the chart takes most of the width, the weak problems a third of the height
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(2, 2);
    grid->setRowStretch(4, 1);
    follow_font();
}

void PupilView::follow_font()
{
    // headings in the text's size, however the style sizes them; rows and lines with room between them
    QFont bold = font();
    bold.setBold(true);
    grdsaikin->horizontalHeader()->setFont(bold);
    grdsaikin->verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 3 / 2);
    lstnigate->setSpacing(fontMetrics().height() / 8);
}

void PupilView::show_progress(const PupilProgress &progress)
{
    lblkikan->setText(progress_texts::period(progress.first_day, progress.last_day,
                                             static_cast<int>(progress.drills.size())));
    shown_ = progress;
    show_chart();
    show_recent(progress.drills);
    show_weak(progress.weak);
}

void PupilView::show_chart()
{
    const PointsCharts *charts = points_charts();
    if (!charts)
        return;
    QFont chart_font = font();
    chart_font.setPointSizeF(font().pointSizeF() * 0.9);
    charts->show(chtten, shown_, chart_font);
}

void PupilView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // the chart's text is no widget's: it follows the view's font by being drawn again
    if (event->type() == QEvent::FontChange) {
        show_chart();
        follow_font();
    }
}

void PupilView::show_recent(const QList<DrillResult> &drills)
{
    const int shown = static_cast<int>(std::min<qsizetype>(drills.size(), recent_drill_count));
    grdsaikin->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        const DrillResult &drill = drills[drills.size() - 1 - row];
        grdsaikin->setItem(row, 0, cell(progress_texts::drill_time(drill.ended), Qt::AlignLeft));
        grdsaikin->setItem(row, 1, cell(drill.exercise, Qt::AlignLeft));
        grdsaikin->setItem(row, 2, cell(progress_texts::points(drill.points), Qt::AlignRight));
    }
}

void PupilView::open_drill(int row)
{
    if (row < 0 || row >= shown_.drills.size())
        return;
    const DrillResult &drill = shown_.drills[shown_.drills.size() - 1 - row];
    DrillAnswersDialog dialog(drill, shown_.recent_answers.value(drill.id), this);
    dialog.exec();
}

DrillAnswersDialog::DrillAnswersDialog(const DrillResult &drill, const QList<AnswerLine> &answers, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmkaitou"));
    setWindowTitle(progress_texts::drill_answers_title(drill.ended, drill.exercise, drill.points));
    if (parent)
        setFont(parent->font());  // the view's text size, which follows the screen
    // wide enough for the whole title in the window manager's bar, beside its buttons
    const QFontMetrics bar(QApplication::font());
    setMinimumWidth(bar.horizontalAdvance(windowTitle()) * 3 / 2 + 8 * bar.height());
    auto *column = new QVBoxLayout(this);
    if (answers.isEmpty()) {
        lblnashi = named(new QLabel(progress_texts::no_drill_answers(), this), QStringLiteral("lblnashi"));
        column->addWidget(lblnashi);
    } else {
        grdkaitou = named(new QTableWidget(int(answers.size()), 4, this), QStringLiteral("grdkaitou"));
        grdkaitou->setHorizontalHeaderLabels(progress_texts::drill_answers_columns());
        grdkaitou->verticalHeader()->hide();
        grdkaitou->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdkaitou->setSelectionMode(QAbstractItemView::NoSelection);
        grdkaitou->setFocusPolicy(Qt::NoFocus);
        grdkaitou->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        for (int row = 0; row < answers.size(); ++row) {
            const AnswerLine &line = answers[row];
            grdkaitou->setItem(row, 0, cell(progress_texts::problem_cell(line.problem_number, line.problem,
                                                                         line.first_try), Qt::AlignLeft));
            grdkaitou->setItem(row, 1, cell(line.answer, Qt::AlignRight));
            grdkaitou->setItem(row, 2, cell(progress_texts::right_mark(line.right), Qt::AlignHCenter));
            grdkaitou->setItem(row, 3, cell(progress_texts::seconds_cell(line.seconds), Qt::AlignRight));
        }
        // tall enough for every row, as far as the display allows
        grdkaitou->setMinimumHeight(std::min(grdkaitou->verticalHeader()->length() +
                                                 grdkaitou->horizontalHeader()->sizeHint().height() + 8,
                                             display_geometry().height() * 2 / 3));
        grdkaitou->setMinimumWidth(grdkaitou->horizontalHeader()->length() + 8);
        column->addWidget(grdkaitou);
    }
    auto *close = named(new QPushButton(progress_texts::close_button(), this), QStringLiteral("cmdtojiru"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    place_over(this, parent);
}

void PupilView::show_weak(const QList<WeakProblem> &weak)
{
    lstnigate->clear();
    for (const WeakProblem &problem : weak)
        lstnigate->addItem(weak_line(problem));
    if (weak.isEmpty())
        lstnigate->addItem(progress_texts::no_weak());
}
