#pragma once

#include "app/handoff.h"
#include "app/screen.h"
#include "records/recordsfile.h"
#include "records/recordstable.h"

#include <QList>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordsSession;
struct LaterSave;

struct GridColumn
{
    Qt::Alignment alignment;
    QString heading;
};

// Cuts the grid's format text into its columns: alignment mark, then heading.
QList<GridColumn> parse_grid_format(const QString &format);

// The records screen: the records table in a grid, the name of the newest row, erasing.
class frmkekka : public Screen
{
    Q_OBJECT

public:
    // Shows the drill result that the score screen has just stored in `records`, or else reads the file in use.
    // Shows the records file of `handoff.learner`.
    frmkekka(std::shared_ptr<RecordsSession> records, const Handoff &handoff);

    const RecordsTable &table() const { return table_; }

    // Rows held by the table in use, a 101st that cannot be saved included.
    int record_count() const { return static_cast<int>(rows_.size()); }

    QTableView *Grid1 = nullptr;  // the table's 103 rows and 5 columns under a heading row, beside a heading column
    QLabel *lblnamae = nullptr;
    QLineEdit *txtnamae = nullptr;
    QLabel *lblkotowari = nullptr;  // shown under the name box when it refuses a character
    QLabel *lblbasyo = nullptr;     // the folder the records are kept in, small at the foot
    QPushButton *cmdkesu = nullptr;
    QPushButton *cmdok = nullptr;
    QAction *mnukesu = nullptr;
    QAction *mnuyousu = nullptr;
    QAction *mnuend = nullptr;
    QAction *mnuhelp = nullptr;
    QAction *mnupinset = nullptr;     // the teacher's PIN: set while none is,
    QAction *mnupinchange = nullptr;  // change or remove while one is
    QAction *mnupinremove = nullptr;

protected:
    void activate_actions() override;
    void close_box() override;

private:
    void make_controls();
    void make_menus();
    void show_pin_state();
    void show_folder(const QString &folder);
    void set_up_grid();
    void show_rows(const QList<RecordRow> &rows);
    void set_name_box(const QString &name);
    void ok_steps();
    void erase_steps();
    void leave_without_saving();
    void report_save(const SaveResult &result, bool name_given);
    // The files kept before this run's saves rewrote them, told once (`erased`: the one the erasing kept too).
    void tell_kept_copies(const QString &erased = QString());
    void saved_later(const LaterSave &save);

    std::shared_ptr<RecordsSession> records_;
    double grown_ = 1;  // the desktop scale the window is laid out at
    RecordsFile file_;
    int lineage_ = 0;          // names the rows shown to the session's saves
    bool name_given_ = false;  // OK was pressed
    QList<RecordRow> rows_;  // the rows shown, the newest last; a 101st is never saved
    RecordsTable table_;
    QString name_;  // the name put into the box, whole
};
