#include "screens/placeholder/placeholderscreen.h"

#include "app/drill.h"
#include "app/fonts.h"
#include "app/screenlayout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(ScreenName name) : Screen(name)
{
    setWindowTitle(QStringLiteral("じゅんびちゅう"));
    fill_screen(this);
    auto *area = new QWidget(this);
    setCentralWidget(area);
    auto *column = new QVBoxLayout(area);
    auto *label = new QLabel(QStringLiteral("このもんだいは　じゅんびちゅうだよ"), area);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(gothic(24, true));
    cmdmodoru = new QPushButton(QStringLiteral("もどる"), area);
    cmdmodoru->setObjectName(QStringLiteral("cmdmodoru"));
    cmdmodoru->setFont(gothic(20, true));
    column->addWidget(label);
    column->addWidget(cmdmodoru, 0, Qt::AlignCenter);
    cmdowari = new QPushButton(QStringLiteral("とくてんを見る"), area);
    cmdowari->setObjectName(QStringLiteral("cmdowari"));
    cmdowari->setFont(gothic(20, true));
    column->addWidget(cmdowari, 0, Qt::AlignCenter);
    connect(cmdowari, &QPushButton::clicked, this, [this] { end_drill(screen_name()); });
    set_default_button(cmdmodoru);
    connect(cmdmodoru, &QPushButton::clicked, this, [this] { back_to_title(screen_name()); });
}
