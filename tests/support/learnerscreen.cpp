// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/learnerscreen.h"

#include "app/screenops.h"
#include "support/screentest.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

frmsiyousya *learners_screen()
{
    // A null result from loaded stays null through the cast.
    return static_cast<frmsiyousya *>(screens().loaded(ScreenName::learners));
}

void with_learner_screen(frmhyosi *title, std::function<void(frmsiyousya *)> act)
{
    bool acted = false;
    // The timer is queued before the click because the click returns only after the modal screen
    // has closed. The lambda runs in that screen's event loop, and a failing QVERIFY there leaves
    // only the lambda.
    QTimer::singleShot(0, [&] {
        frmsiyousya *screen = learners_screen();
        QVERIFY(screen && screen->isVisible());
        QVERIFY(screen->isModal());
        activate(screen);
        act(screen);
        acted = true;
        settle();
        if (learners_screen() && !QTest::currentTestFailed())
            QFAIL("the learner screen is still open");
        // Closing here ends the modal loop, so the click below returns even when act failed.
        if (learners_screen())
            screens().close(ScreenName::learners);  // a failed check must not leave the modal loop waiting
    });
    QVERIFY(title->cmdgakusyusya->isVisible());
    QTest::mouseClick(title->cmdgakusyusya, Qt::LeftButton);
    // Still false if the click returned without the timer having run.
    QVERIFY(acted);
    settle();
}

void type_name(frmsiyousya *screen, const QString &name)
{
    screen->Text1->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(name);
    QApplication::sendEvent(screen->Text1, &typed);
    QCOMPARE(screen->Text1->text(), name);
}

void choose_learner(frmhyosi *title, const QString &name)
{
    with_learner_screen(title, [&name](frmsiyousya *screen) {
        // Only an exact match is chosen from the list. Any other name is added as new. Command2
        // has to close the screen.
        const QList<QListWidgetItem *> listed = screen->List1->findItems(name, Qt::MatchExactly);
        if (listed.isEmpty()) {
            QTest::mouseClick(screen->Option3, Qt::LeftButton);
            type_name(screen, name);
        } else {
            QTest::mouseClick(screen->Option2, Qt::LeftButton);
            screen->List1->setCurrentItem(listed.first());
        }
        QTest::mouseClick(screen->Command2, Qt::LeftButton);
    });
}
