// The yardsticks of the start-up benchmark: a bare Qt Widgets window as large as the display, nothing else;
// with the argument "text", the same window showing one line of Japanese text (what any window with text
// costs: the font configuration, the font database, a Japanese face).
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    if (QApplication::arguments().contains(QStringLiteral("text"))) {
        auto *line = new QLabel(QStringLiteral("がくしゅうすることをえらんでね"), &window);
        line->setGeometry(window.rect());
        line->setAlignment(Qt::AlignCenter);
    }
    window.show();
    return QApplication::exec();
}
