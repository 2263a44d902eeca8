#pragma once

#include "exercises/counting/countingengine.h"
#include "kit/exercisescreen.h"

#include <QSvgWidget>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

// One slot of the counting grid: stretches its picture to its own size and tells which file it shows.
class SlotPicture : public QSvgWidget
{
    Q_OBJECT

public:
    explicit SlotPicture(QWidget *parent) : QSvgWidget(parent) {}

    void show_picture(const QString &file);
    const QString &picture() const { return picture_; }

private:
    QString picture_;
};

// Counting pictures: 1 to 20 copies of one picture in a white box, and twenty number buttons to answer with.
class frmren1 : public ExerciseScreen
{
    Q_OBJECT

public:
    static constexpr ScreenName name{"frmren1"};

    frmren1(const DrillStart &drill, const DrillServices &services);

    const CountingEngine &engine() const { return engine_; }
    float scale() const { return scale_; }

    // The resource file of picture `kind` (0..9) of a set: img1(kind) for animals, img2(kind) for other things.
    static QString picture_file(CountingEngine::PictureGroup group, int kind);

    QLabel *lblmondaisu = nullptr;
    QFrame *picmon = nullptr;
    std::array<SlotPicture *, CountingEngine::slot_count> imgmon{};
    QLabel *lblkotae = nullptr;
    std::array<QPushButton *, CountingEngine::slot_count> cmd1{};
    QAction *mnuhoka = nullptr;
    QAction *mnuend = nullptr;
    QAction *mnukantan = nullptr;
    QAction *mnumuzukasi = nullptr;
    QAction *mnudoubutu = nullptr;
    QAction *mnutabemono = nullptr;

    // One answer: the click on cmd1(n - 1).
    void answer(int n);

protected:
    void close_box() override;

private:
    void make_controls();
    void make_menus();
    void place_controls();
    void clear_problem();
    void new_problem();
    void show_problem();
    void show_problem_number();
    void show_mark(bool right);
    // A problem command: store the setting, then a new problem at once; counters stay.
    void change_problem(CountingEngine::Difficulty difficulty, CountingEngine::PictureGroup group);
    DrillEngine &drill_engine() override { return engine_; }

    CountingEngine engine_;
    QWidget *grid_ = nullptr;  // picmon's client area inside its border: the slots' coordinates
    float scale_ = 1;
};

// Catalogue entry いくつかな and the screen frmren1.
void register_counting_exercise(const DrillServices &services);
