#include "screens/records/frmkekka.h"

#include "app/appstate.h"
#include "app/fonts.h"
#include "app/look.h"
#include "app/messagebox.h"
#include "app/screenlayout.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "screens/records/recordstexts.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>

namespace {

constexpr int labelled_rows = 101;

// Refuses what the records file could not give back: the double quote and characters without a CP932 code.
class StorableNameValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return name_is_storable(input) ? Acceptable : Invalid;
    }
};

} // namespace

QList<GridColumn> parse_grid_format(const QString &format)
{
    QList<GridColumn> columns;
    for (const QString &piece : format.split(QLatin1Char('|'))) {
        const QChar mark = piece.isEmpty() ? QChar() : piece.front();
        const Qt::Alignment alignment = mark == QLatin1Char('>')   ? Qt::AlignRight | Qt::AlignVCenter
                                        : mark == QLatin1Char('<') ? Qt::AlignLeft | Qt::AlignVCenter
                                                                   : Qt::AlignCenter;
        const bool has_mark = mark == QLatin1Char('^') || mark == QLatin1Char('>') || mark == QLatin1Char('<');
        columns.append({alignment, has_mark ? piece.mid(1) : piece});
    }
    return columns;
}

frmkekka::frmkekka() : Screen(ScreenName::records)
{
    enter_program_folder();
    setWindowTitle(records_texts::caption());
    setFont(gothic(9));
    size_and_center(this, QSize(640, 480));
    make_controls();
    make_menus();
    set_up_grid();

    AppState &state = app_state();
    read_records(table_, state);
    txtnamae->setText(state.record_count >= 1 ? table_.row(state.record_count).name : QString());
    if (state.result_pending && append_result(table_, state))
        report(save_records(table_, state));
    show_table();
    lblnamae->setText(records_texts::name_prompt());
    if (state.learner_mode) {
        txtnamae->setText(state.learner_name);
        setWindowTitle(records_texts::learner_caption(state.learner_name));
    }
}

void frmkekka::make_controls()
{
    auto *area = new QWidget(this);
    setCentralWidget(area);
    Grid1 = named(new QTableWidget(RecordsTable::row_capacity, RecordRow::field_count, area), QStringLiteral("Grid1"));
    lblnamae = named(new QLabel(area), QStringLiteral("lblnamae"));
    txtnamae = named(new QLineEdit(area), QStringLiteral("txtnamae"));
    cmdkesu = named(new QPushButton(records_texts::erase_button(), area), QStringLiteral("cmdkesu"));
    cmdok = named(new QPushButton(records_texts::ok_button(), area), QStringLiteral("cmdok"));
    for (QWidget *control : std::initializer_list<QWidget *>{lblnamae, txtnamae, cmdkesu, cmdok})
        control->setFont(pgothic(9));
    txtnamae->setValidator(new StorableNameValidator(txtnamae));
    colour_button(cmdkesu, QColor(0xFF, 0xFF, 0x00));
    colour_button(cmdok, QColor(0x00, 0xFF, 0x00));
    set_default_button(cmdok);

    place_control(Grid1, 580, 280, 30, 60);
    place_control(lblnamae, 200, 20, 50, 20);
    place_control(txtnamae, 150, 20, 300, 20);
    place_control(cmdkesu, 100, 40, 250, 360);
    place_control(cmdok, 100, 40, 400, 360);

    connect(cmdok, &QPushButton::clicked, this, [this] { ok_steps(); });
    connect(cmdkesu, &QPushButton::clicked, this, [this] { erase_steps(); });
}

void frmkekka::make_menus()
{
    QMenu *mnufile = named(menuBar()->addMenu(records_texts::file_menu()), QStringLiteral("mnufile"));
    mnukesu = named(mnufile->addAction(records_texts::erase_item()), QStringLiteral("mnukesu"));
    mnukesu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuend = named(mnufile->addAction(records_texts::end_item()), QStringLiteral("mnuend"));
    mnuend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuhelp = named(menuBar()->addAction(records_texts::help_menu()), QStringLiteral("mnuhelp"));

    connect(mnukesu, &QAction::triggered, this, [this] { erase_steps(); });
    connect(mnuend, &QAction::triggered, this, [this] { leave_without_saving(); });
    connect(mnuhelp, &QAction::triggered, this,
            [this] { message_ok(this, records_texts::help_text(), records_texts::help_title()); });
}

void frmkekka::set_up_grid()
{
    const QList<GridColumn> columns = parse_grid_format(records_texts::grid_format());
    Q_ASSERT(columns.size() == RecordRow::field_count + 1);
    Grid1->setFont(gothic(9));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1->setFocusPolicy(Qt::NoFocus);  // read-only: the keyboard stays with the name box
    Grid1->setStyleSheet(QStringLiteral(
        "QTableWidget { background-color: #808080; gridline-color: #C0C0C0; }"
        "QHeaderView::section, QTableCornerButton::section { background-color: #00FFFF; color: #000000;"
        " border: none; border-right: 1px solid #C0C0C0; border-bottom: 1px solid #C0C0C0; padding: 0px; }"));
    const QFontMetrics metrics(Grid1->font());
    // each column just wide enough for its heading: the blanks in the headings set the widths
    auto width_of = [&metrics](const QString &heading) { return metrics.horizontalAdvance(heading) + 6; };

    QStringList headings;
    for (int c = 1; c < columns.size(); ++c) {
        headings << columns[c].heading;
        Grid1->horizontalHeader()->resizeSection(c - 1, width_of(columns[c].heading));
    }
    Grid1->setHorizontalHeaderLabels(headings);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Grid1->horizontalHeader()->setFont(Grid1->font());

    QStringList labels;
    for (int r = 1; r <= RecordsTable::row_capacity; ++r)
        labels << (r <= labelled_rows ? records_texts::row_label(r) : QString());
    Grid1->setVerticalHeaderLabels(labels);
    QHeaderView *rows = Grid1->verticalHeader();
    rows->setFont(Grid1->font());
    rows->setDefaultAlignment(columns[0].alignment);
    rows->setFixedWidth(width_of(columns[0].heading));
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(metrics.height() + 4);

    // the corner cell carries the row labels' heading
    auto *corner = named(new QLabel(columns[0].heading, Grid1), QStringLiteral("Grid1_corner"));
    corner->setAlignment(Qt::AlignCenter);
    corner->setFont(Grid1->font());
    corner->setAutoFillBackground(true);
    fill_background(corner, QColor(0x00, 0xFF, 0xFF));
    corner->setGeometry(Grid1->frameWidth(), Grid1->frameWidth(), rows->width(),
                        Grid1->horizontalHeader()->sizeHint().height());

    for (int r = 0; r < RecordsTable::row_capacity; ++r)
        for (int c = 0; c < RecordRow::field_count; ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(columns[c + 1].alignment);
            cell->setBackground(palette().color(QPalette::Base));
            cell->setForeground(palette().color(QPalette::Text));
            Grid1->setItem(r, c, cell);
        }
}

void frmkekka::show_table()
{
    for (int r = 1; r <= RecordsTable::row_capacity; ++r)
        for (int c = 0; c < RecordRow::field_count; ++c)
            Grid1->item(r - 1, c)->setText(table_.row(r).field(c));
}

void frmkekka::activate_actions()
{
    if (app_state().record_count > saved_rows_limit)
        message_ok(this, records_texts::full_text(), records_texts::full_title());
}

void frmkekka::ok_steps()
{
    const AppState &state = app_state();
    if (state.record_count >= 1) {
        RecordRow newest = table_.row(state.record_count);
        newest.name = txtnamae->text();
        table_.set_row(state.record_count, newest);
        show_table();
    }
    report(save_records(table_, state));
    screens().hide(ScreenName::records);
    if (!state.result_pending)
        screens().close(ScreenName::records);
}

void frmkekka::erase_steps()
{
    if (!ask_yes_no(this, records_texts::erase_question(), records_texts::erase_title()))
        return;
    report(erase_records(app_state()));
    screens().close(ScreenName::records);
}

void frmkekka::leave_without_saving()
{
    // With a result pending the screen stays loaded, so a second look does not store the result again.
    if (app_state().result_pending)
        screens().hide(ScreenName::records);
    else
        screens().close(ScreenName::records);
}

void frmkekka::close_box()
{
    leave_without_saving();
}

void frmkekka::report(const FileResult &result)
{
    if (!result.ok)
        message_ok(this, records_texts::save_failed(result.error), records_texts::erase_title());
}
