#pragma once

#include "app/handoff.h"
#include "app/screen.h"

#include <memory>

class QLabel;
class QPushButton;
class RecordsSession;

// The score screen: the points of the drill and the ways on.
class frmtokuten : public Screen
{
    Q_OBJECT

public:
    // `records`: where this drill's result is stored while the records table is on; `handoff.outcome`: the drill
    // that has just ended (none: no right answer, for everybody)
    frmtokuten(std::shared_ptr<RecordsSession> records, const Handoff &handoff);

    const DrillOutcome &outcome() const { return outcome_; }

    QPushButton *cmdkekka = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;

private:
    void make_controls();
    void place_controls();
    void show_result();
    void fit_points();
    void show_heading(const QString &learner);
    void store_result();
    void leave();  // closes this screen and the records screen it loaded

    std::shared_ptr<RecordsSession> records_;
    DrillOutcome outcome_;
};
