/*
 * Helpers that work an exercise screen as a pupil does, and DrivenEntry, which opens the title
 * screen, starts a catalogue entry from it and scripts each answer with the draws its driver
 * declares.
 */
#include "support/exercisedriver.h"

#include "app/catalogue.h"
#include "app/screenops.h"

#include <QTimer>

QString array_element(const char *base, int index)
{
    return QLatin1String(base) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void click_control(QWidget *screen, const QString &name, QPoint at)
{
    QWidget *found = screen->findChild<QWidget *>(name);
    if (!found) {
        QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
        return;
    }
    // A null `at`, the default, means the middle, so the exact top-left corner (0, 0) cannot be
    // asked for.
    QTest::mouseClick(found, Qt::LeftButton, {}, at.isNull() ? found->rect().center() : at);
}

void hold_still(QWidget *screen)
{
    for (QTimer *timer : screen->findChildren<QTimer *>())
        timer->stop();
}

DrivenEntry::DrivenEntry(int index, const ExerciseDriver &entry_driver, QRect display,
                         const std::function<void()> &on_title)
    : env(display), entry(index), driver(entry_driver), adding(catalogue_entry(index).sign != minus_sign()),
      draws(driver.problem ? driver.problem(adding) : QList<double>{})
{
    if (!driver.problem)
        return;  // no driver: nothing to start the entry with
    if (on_title) {
        activate(screens().open(ScreenName::title));
        on_title();
    }
    screen = start_from_title(entry);
    if (screen)
        hold_still(screen);
}

void DrivenEntry::answer(bool right, bool more)
{
    // The praise is added before the next problem, the order in which a right answer draws them.
    if (right)
        draws.random.add(driver.praise);
    if (more)
        draws.random.add(driver.problem(adding));
    hold_still(screen);
    driver.answer(screen, adding, right, env);
}
