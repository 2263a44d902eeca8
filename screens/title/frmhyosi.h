#pragma once

#include "app/foldercheck.h"
#include "app/handoff.h"
#include "app/screen.h"

class PreparedPicture;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// The title screen: pick an exercise, switch sound and the records table, start; and a line for the pupil while the
// data folder (`data_folder`, as last checked) cannot take the records.
class frmhyosi : public Screen
{
    Q_OBJECT

public:
    explicit frmhyosi(FolderState data_folder);

    float layout_scale() const { return layout_scale_; }

    // Who is learning: everybody each time the screen opens, until the learner screen decides otherwise.
    const Learner &learner() const { return learner_; }

    // Letters typed towards the credit box; kept across openings of the screen.
    static QString &credit_keys();

    QPushButton *cmdgakusyusya = nullptr;
    QPushButton *cmdseiseki = nullptr;
    QWidget *picerabu = nullptr;
    QPushButton *op2 = nullptr;
    QPushButton *op1 = nullptr;
    QPushButton *cmdok = nullptr;
    QListWidget *List1 = nullptr;
    PreparedPicture *imghyosi = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lblkiroku = nullptr;  // under the buttons while the records cannot be kept; made only then
    QAction *mnuend = nullptr;
    QAction *mnuonsiyou = nullptr;
    QAction *mnunosiyou = nullptr;
    QAction *mnuyousu = nullptr;

    bool preview_key(QKeyEvent *event) override;

private:
    void make_controls();
    void make_menus();
    void place_controls();
    void add_folder_note();
    void fill_list();
    void show_records_state();
    void start_exercise();
    void records_on();
    void records_off();
    void switch_records(bool on);
    void note_credit_key(int key);
    void choose_learner();

    float layout_scale_ = 1.0f;
    Learner learner_;
};
