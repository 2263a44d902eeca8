// Loaded into the program with LD_PRELOAD: works one drill as a pupil would, then ends the program. The program
// itself carries no test hook. Without settings it plays the first exercise of the title's list (counting),
// answers every problem right and ends from the score screen at once. The environment changes that:
//   DRILL_DRIVER_THEN=progress   from the score screen on to the records and the teacher's progress screen; says
//                                what its chart is drawn by (the charts' module must have been found beside the
//                                program) and ends the program there
//   DRILL_DRIVER_EXERCISE=TEXT   the title list's entry to play: its first, or 100までのたしざん (answered with
//                                the digit buttons; a wrong answer there has no pause, only a message box)
//   DRILL_DRIVER_RIGHT=3,7,10    the problems answered right; the others get a wrong answer
//   DRILL_DRIVER_LEARNER=NAME    chosen on the learners screen before the drill, added when not listed yet
//   DRILL_DRIVER_BARRIER=DIR     before the last answer, puts a file into DIR and waits until
//   DRILL_DRIVER_PARTIES=N       N drivers (2) have: copies on several PCs finish at one moment
//   DRILL_DRIVER_END=title       ends back on the title screen, through its menu, instead of from the score screen
//   DRILL_DRIVER_LINGER=S        seconds from the score screen until the end (0)
//   DRILL_DRIVER_DRILLS=0        plays nothing: ends from the title screen after the linger
//   DRILL_DRIVER_LOG=FILE        appends a tab-separated line for every answer given, every drill's points and
//                                every message box closed, for a checker to compare with the data folder
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

QWidget *shown_screen(const char *class_name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qstrcmp(window->metaObject()->className(), class_name) == 0)
            return window;
    return nullptr;
}

template <typename T>
T *control(QWidget *screen, const QString &name)
{
    return screen->findChild<T *>(name);
}

// Queued, so that the answer's pauses run in the event loop and not inside this timer's tick; queued steps run
// in the order given.
void click(QAbstractButton *button)
{
    if (button)
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

void trigger(QAction *action)
{
    if (action)
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}

void later(QObject *context, std::function<void()> step)
{
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

QString setting(const char *name)
{
    return qEnvironmentVariable(name);
}

int number_setting(const char *name, int otherwise)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : otherwise;
}

// The problems to answer right; an empty set means all of them.
QSet<int> right_problems()
{
    QSet<int> right;
    for (const QString &number : setting("DRILL_DRIVER_RIGHT").split(QLatin1Char(','), Qt::SkipEmptyParts))
        right.insert(number.trimmed().toInt());
    return right;
}

class Driver : public QObject
{
public:
    Driver()
        : QObject(QCoreApplication::instance()),
          exercise_(setting("DRILL_DRIVER_EXERCISE")),
          learner_(setting("DRILL_DRIVER_LEARNER")),
          barrier_(setting("DRILL_DRIVER_BARRIER")),
          log_path_(setting("DRILL_DRIVER_LOG")),
          right_(right_problems()),
          parties_(number_setting("DRILL_DRIVER_PARTIES", 2)),
          drills_(number_setting("DRILL_DRIVER_DRILLS", 1)),
          linger_ms_(1000 * number_setting("DRILL_DRIVER_LINGER", 0)),
          then_progress_(setting("DRILL_DRIVER_THEN") == QLatin1String("progress")),
          end_on_title_(setting("DRILL_DRIVER_END") == QLatin1String("title"))
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { tick(); });
        timer->start(20);
    }

private:
    void tick()
    {
        if (waiting_)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            close_box(box);
            return;
        }
        // the pupil's box of the program's own: its text and its one button
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            close_pupil_box(box);
            return;
        }
        // the screens opened from the score screen, and the learners screen, lie over another: looked for first
        if (QWidget *progress = shown_screen("frmyousu")) {
            const QWidget *chart = control<QWidget>(progress, QStringLiteral("chtten"));
            std::fprintf(stderr, "drill driver: progress chart: %s\n",
                         chart ? chart->metaObject()->className() : "none");
            QCoreApplication::exit(0);
        } else if (QWidget *records = shown_screen("frmkekka")) {
            if (auto *item = records->findChild<QAction *>(QStringLiteral("mnuyousu")); item && !progress_asked_) {
                progress_asked_ = true;
                trigger(item);
            }
        } else if (QWidget *learners = shown_screen("frmsiyousya")) {
            choose_learner(learners);
        } else if (QWidget *title = shown_screen("frmhyosi")) {
            on_title(title);
        } else if (QWidget *counting = shown_screen("frmren1")) {
            on_counting(counting);
        } else if (QWidget *to100 = shown_screen("frm1nentasu2")) {
            on_to100(to100);
        } else if (QWidget *score = shown_screen("frmtokuten")) {
            on_score(score);
        }
    }

    void close_box(QMessageBox *box)
    {
        if (box == closing_)
            return;
        closing_ = box;
        note(QStringList{QStringLiteral("message"), box->windowTitle(), box->text().simplified()});
        // never the button that destroys data
        QAbstractButton *button = box->buttons().value(0);
        for (QAbstractButton *each : box->buttons())
            if (box->buttonRole(each) == QMessageBox::NoRole)
                button = each;
        click(button);
    }

    void close_pupil_box(QDialog *box)
    {
        if (box == closing_pupil_box_)
            return;
        closing_pupil_box_ = box;
        const auto *text = box->findChild<QLabel *>(QStringLiteral("lblmessage"));
        note(QStringList{QStringLiteral("message"), box->windowTitle(), text ? text->text().simplified() : QString()});
        click(box->findChild<QPushButton *>(QStringLiteral("cmdok")));
    }

    void on_title(QWidget *title)
    {
        if (drills_played_ >= drills_) {
            if (!ending_clock_.isValid())
                ending_clock_.start();
            if (!end_asked_ && ending_clock_.elapsed() >= linger_ms_) {
                end_asked_ = true;
                trigger(title->findChild<QAction *>(QStringLiteral("mnuend")));
            }
            return;
        }
        if (!learner_.isEmpty() && learner_step_ != LearnerStep::chosen) {
            // the learners screen closes only once a learner is decided
            if (learner_step_ == LearnerStep::choosing) {
                learner_step_ = LearnerStep::chosen;
            } else {
                if (learner_step_ == LearnerStep::none || learner_clock_.elapsed() > 5'000) {
                    learner_step_ = LearnerStep::opening;
                    learner_clock_.start();
                    click(control<QPushButton>(title, QStringLiteral("cmdgakusyusya")));
                }
                return;
            }
        }
        auto *list = control<QListWidget>(title, QStringLiteral("List1"));
        int row = 0;
        if (!exercise_.isEmpty()) {
            const QList<QListWidgetItem *> found = list->findItems(exercise_, Qt::MatchExactly);
            row = found.isEmpty() ? -1 : list->row(found.constFirst());
        }
        if (row < 0) {
            std::fprintf(stderr, "drill driver: the title lists no %s\n", qPrintable(exercise_));
            QCoreApplication::exit(3);
            return;
        }
        list->setCurrentRow(row);
        exercise_text_ = list->item(row)->text();
        click(control<QPushButton>(title, QStringLiteral("cmdok")));
    }

    // Chooses the learner when listed, or adds the name; a save that failed (the list file busy) shows a message
    // and leaves the screen open, and the choice is made again.
    void choose_learner(QWidget *learners)
    {
        if (learner_step_ == LearnerStep::choosing && learner_clock_.elapsed() < 1'000)
            return;
        learner_step_ = LearnerStep::choosing;
        learner_clock_.start();
        auto *list = control<QListWidget>(learners, QStringLiteral("List1"));
        const QList<QListWidgetItem *> found = list->findItems(learner_, Qt::MatchExactly);
        if (!found.isEmpty()) {
            const int row = list->row(found.constFirst());
            click(control<QPushButton>(learners, QStringLiteral("Option2")));
            later(list, [list, row] { list->setCurrentRow(row); });
        } else {
            auto *text = control<QLineEdit>(learners, QStringLiteral("Text1"));
            click(control<QPushButton>(learners, QStringLiteral("Option3")));
            // cleared first: after a failed add the box still holds the name, and only a change of the text
            // enables the button again
            later(text, [text, name = learner_] {
                text->clear();
                text->setText(name);
            });
        }
        click(control<QPushButton>(learners, QStringLiteral("Command2")));
    }

    bool answers_right(int problem) const
    {
        return right_.isEmpty() || right_.contains(problem);
    }

    // Answers the problem once the other drivers have come this far too, when it is the last one.
    void answer(int problem, const QString &shown, const QString &given, std::function<void()> steps)
    {
        const auto answer_now = [this, problem, shown, given, steps] {
            note(QStringList{QStringLiteral("answer"), learner_, exercise_text_, QString::number(problem), shown, given,
                             answers_right(problem) ? QStringLiteral("1") : QStringLiteral("0")});
            steps();
        };
        if (problem == 10 && !barrier_.isEmpty())
            wait_at_barrier(answer_now);
        else
            answer_now();
    }

    void wait_at_barrier(std::function<void()> then)
    {
        const QDir barrier(barrier_);
        QFile mine(barrier.filePath(QString::number(::getpid())));
        if (!mine.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "drill driver: cannot join the barrier %s\n", qPrintable(barrier_));
        mine.close();
        waiting_ = true;
        auto *poll = new QTimer(this);
        auto *clock = new QElapsedTimer;
        clock->start();
        connect(poll, &QTimer::timeout, this, [this, poll, clock, barrier, then] {
            const bool all_there = barrier.entryList(QDir::Files).size() >= parties_;
            // well before the tests' time-out for the program, so that a driver whose partner died still ends
            if (!all_there && clock->elapsed() < 60'000)
                return;
            if (!all_there)
                std::fprintf(stderr, "drill driver: the others never came to the barrier\n");
            poll->deleteLater();
            delete clock;
            waiting_ = false;
            then();
        });
        poll->setTimerType(Qt::PreciseTimer);
        poll->start(2);
    }

    void on_counting(QWidget *drill)
    {
        const QString problem_text = control<QLabel>(drill, QStringLiteral("lblmondaisu"))->text();
        if (problem_text == answered_problem_ || !control<QLabel>(drill, QStringLiteral("lblkotae"))->text().isEmpty())
            return;
        int shown = 0;
        for (int k = 0; k < 20; ++k)
            if (QWidget *slot = drill->findChild<QWidget *>(QStringLiteral("imgmon(%1)").arg(k)); slot && !slot->isHidden())
                ++shown;
        answered_problem_ = problem_text;
        ++problem_;
        std::fprintf(stderr, "drill driver: %s: %d\n", qPrintable(problem_text), shown);
        // button k answers k + 1
        const int given = answers_right(problem_) ? shown : shown % 10 + 1;
        answer(problem_, QString::number(shown), QString::number(given),
               [drill, given] { click(control<QPushButton>(drill, QStringLiteral("cmd1(%1)").arg(given - 1))); });
    }

    void on_to100(QWidget *drill)
    {
        const QString problem_text = control<QLabel>(drill, QStringLiteral("lblkai"))->text();
        auto *check = control<QPushButton>(drill, QStringLiteral("cmdtasikame"));
        if (problem_text == answered_problem_ || !check->isEnabled())
            return;
        const QString first_text = control<QLabel>(drill, QStringLiteral("lblmon1"))->text();
        const QString second_text = control<QLabel>(drill, QStringLiteral("lblmon2"))->text();
        if (first_text.isEmpty() || second_text.isEmpty())
            return;  // the screen is up, its first problem not drawn yet
        answered_problem_ = problem_text;
        const int first = first_text.toInt();
        const int second = second_text.toInt();
        const QString sign = control<QLabel>(drill, QStringLiteral("lbltasu"))->text();
        // "+" until the first problem is drawn, then the exercise's own sign, "＋" or "－"
        const bool adding = sign == QLatin1String("+") || sign == QStringLiteral("＋");
        const int right = adding ? first + second : first - second;
        const int problem = problem_text.toInt();
        const QString given = QString::number(answers_right(problem) ? right : right + 1);
        answer(problem, QStringLiteral("%1 %2 %3").arg(first).arg(sign).arg(second), given, [drill, check, given] {
            for (const QChar digit : given)
                click(control<QPushButton>(drill, QStringLiteral("cmd1(%1)").arg(digit)));
            click(check);
        });
    }

    void on_score(QWidget *score)
    {
        if (!ending_clock_.isValid()) {
            ending_clock_.start();
            ++drills_played_;
            std::fprintf(stderr, "drill driver: score screen up\n");
            note(QStringList{QStringLiteral("drill"), learner_, exercise_text_,
                             control<QLabel>(score, QStringLiteral("Label2"))->text()});
        }
        if (then_progress_) {
            if (!records_asked_) {
                records_asked_ = true;
                click(control<QPushButton>(score, QStringLiteral("cmdkekka")));  // the records
            }
        } else if (end_on_title_) {
            if (!left_score_) {
                left_score_ = true;
                click(control<QPushButton>(score, QStringLiteral("Command2")));  // ちがうもんだいをする
            }
        } else if (!end_asked_ && ending_clock_.elapsed() >= linger_ms_) {
            end_asked_ = true;
            click(control<QPushButton>(score, QStringLiteral("Command3")));  // おわりにする
        }
    }

    void note(const QStringList &fields)
    {
        if (log_path_.isEmpty())
            return;
        QFile log(log_path_);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
        else
            std::fprintf(stderr, "drill driver: cannot write %s\n", qPrintable(log_path_));
    }

    const QString exercise_;
    const QString learner_;
    const QString barrier_;
    const QString log_path_;
    const QSet<int> right_;
    const int parties_;
    const int drills_;
    const int linger_ms_;
    const bool then_progress_;
    const bool end_on_title_;

    QString exercise_text_;     // the list text of the exercise started
    QString answered_problem_;  // the problem-number text last answered
    int problem_ = 0;           // counted in the counting game, whose label holds more than the number
    int drills_played_ = 0;
    enum class LearnerStep { none, opening, choosing, chosen };
    LearnerStep learner_step_ = LearnerStep::none;
    QElapsedTimer learner_clock_;  // since the learners screen was asked for, or a learner decided on it
    bool records_asked_ = false;
    bool left_score_ = false;
    bool progress_asked_ = false;
    bool end_asked_ = false;
    bool waiting_ = false;
    QElapsedTimer ending_clock_;  // from the score screen, or from the title when nothing is played
    QPointer<QMessageBox> closing_;  // boxes live on the stack: the next may take the same address
    QPointer<QDialog> closing_pupil_box_;
};

void start_driving()
{
    new Driver;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start_driving)
