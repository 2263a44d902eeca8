#pragma once

#include "app/screen.h"
#include "records/recordstable.h"

#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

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
    frmkekka();

    const RecordsTable &table() const { return table_; }

    QTableWidget *Grid1 = nullptr;  // 104 rows and 6 columns: row 0 and column 0 are headings
    QLabel *lblnamae = nullptr;
    QLineEdit *txtnamae = nullptr;
    QPushButton *cmdkesu = nullptr;
    QPushButton *cmdok = nullptr;
    QAction *mnukesu = nullptr;
    QAction *mnuend = nullptr;
    QAction *mnuhelp = nullptr;

protected:
    void activate_actions() override;
    void close_box() override;

private:
    void make_controls();
    void make_menus();
    void set_up_grid();
    void show_table();
    void ok_steps();
    void erase_steps();
    void leave_without_saving();
    void report(const FileResult &result);

    RecordsTable table_;
};
