#include "support/screentest.h"
#include "support/testservices.h"

#include "app/appstate.h"
#include "app/filechooser.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "kit/settleguard.h"
#include "look/look.h"
#include "look/screenlayout.h"
#include "program/screenregistry.h"
#include "screens/title/frmhyosi.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The offscreen platform's notes on what it cannot do (raise, size hints) are noise in screen tests.
QtMessageHandler chained_handler = nullptr;

void quiet_handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")) && chained_handler)
        chained_handler(type, context, message);
}

QString &pinned_data_folder()
{
    static QString path;
    return path;
}

void register_screens()
{
    const QString &pinned = pinned_data_folder();
    // a spool of its own for each: rows one test left waiting are never saved into the next test's files
    static int registration = 0;
    const QString spool = account_spool_folder() + QLatin1Char('-') + QString::number(++registration);
    QDir(spool).removeRecursively();
    register_all_screens(test_services(), pinned.isEmpty() ? choose_data_folder().folder : DataFolder{pinned}, spool);
}

// The next answer the test scripted for a dialog; a dialog it scripted none for fails the test and gets `none`.
template <typename Answer>
Answer next_answer(std::deque<Answer> &script, const char *no_answer, Answer none)
{
    if (script.empty()) {
        QTest::qFail(no_answer, __FILE__, __LINE__);
        return none;
    }
    const auto taken = qScopeGuard([&script] { script.pop_front(); });
    return script.front();
}

} // namespace

void use_data_folder(const QString &path)
{
    pinned_data_folder() = path;
    register_screens();
}

ScreenTestEnv::ScreenTestEnv(QRect display)
{
    chained_handler = qInstallMessageHandler(quiet_handler);
    QApplication::setQuitOnLastWindowClosed(false);
    set_display_override(display);
    use_program_style();  // the buttons are drawn as the program draws them
    SettleGuard::set_settle_ms(0);  // a test's clicks follow one another at once; the settling has tests of its own
    app_state() = AppState{};
    register_screens();
    screens().reset();
    screens().set_end_action([this] { ++ends; });
    set_message_responder([this](const MessageRequest &request) {
        boxes.append(request);
        if (on_box)
            on_box(request);
        return next_answer(answers, "a message box had no scripted answer",
                           request.buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::no);
    });
    set_pin_responder([this](PinQuestion question) -> std::optional<QString> {
        pin_questions.append(question);
        return next_answer(pin_answers, "a PIN dialog had no scripted answer", std::optional<QString>());
    });
    set_file_chooser([this](const QString &) {
        return next_answer(chosen_files, "an open dialog had no scripted answer", QString());
    });
    set_save_responder([this](const SaveRequest &request) {
        save_requests.append(request);
        return next_answer(save_paths, "a save dialog had no scripted answer", QString());
    });
}

ScreenTestEnv::~ScreenTestEnv()
{
    screens().reset();
    screens().set_end_action(nullptr);
    set_message_responder(nullptr);
    set_pin_responder(nullptr);
    set_file_chooser(nullptr);
    set_save_responder(nullptr);
    set_display_override(std::nullopt);
    SettleGuard::set_settle_ms(std::nullopt);
    SettleGuard::set_clock(nullptr);
    settle();
    qInstallMessageHandler(chained_handler);
}

QRect display_for_client_height(ScreenName screen, int width, int client_height)
{
    // the menu bar grows with a tall display: measured on the display found, until it stays the same
    QRect display(0, 0, width, client_height);
    for (int tries = 0; tries < 3; ++tries) {
        int menu_height = 0;
        {
            ScreenTestEnv probe(display);
            Screen *opened = screens().open(screen);
            menu_height = opened->height() - client_size(opened).height();
        }
        if (display.height() == client_height + menu_height)
            break;
        display.setHeight(client_height + menu_height);
    }
    return display;
}

Screen *start_from_title(int index)
{
    auto *title = open_screen<frmhyosi>(ScreenName::title);
    title->List1->setCurrentRow(index);
    QTest::mouseClick(title->cmdok, Qt::LeftButton);
    Screen *exercise = screens().loaded(catalogue_entry(index).screen);
    return activate(exercise) ? exercise : nullptr;
}

bool activate(Screen *screen)
{
    if (!screen)
        return false;
    screen->activateWindow();
    const bool active = QTest::qWaitForWindowActive(screen, 2000);
    settle();
    return active;
}

QStringList list_rows(const QListWidget *list)
{
    QStringList rows;
    for (int r = 0; r < list->count(); ++r)
        rows << list->item(r)->text();
    return rows;
}

void press_key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}

void verify_inside_client_area(const Screen *screen, const QList<QWidget *> &controls)
{
    const QRect client(QPoint(0, 0), client_size(screen));
    for (const QWidget *control : controls)
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
}

void verify_rows_apart(const QList<QWidget *> &buttons, int per_row)
{
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (i % per_row != 0)
            QVERIFY2(buttons[i]->x() >= buttons[i - 1]->geometry().right(), qPrintable(buttons[i]->objectName()));
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

Handoff drill_ended(int right, const Learner &learner, int index)
{
    return for_outcome({drill_of_entry(index, learner), right});
}

int entry_of(ScreenName screen, const QString &sign)
{
    const std::vector<CatalogueEntry> &catalogue = exercise_catalogue();
    for (std::size_t index = 0; index < catalogue.size(); ++index)
        if (catalogue[index].screen == screen && (sign.isEmpty() || catalogue[index].sign == sign))
            return static_cast<int>(index);
    QTest::qFail("no such catalogue entry", __FILE__, __LINE__);
    return 0;
}
