// The yardsticks of the start-up benchmark: a bare Qt Widgets window as large as the display, nothing else;
// with the argument "hello", the same window showing the usual first line of a program, "Hello, world!" (what any
// window with text costs: the font configuration, the font database, a face); with "text", one line of Japanese
// instead, in the program's face (the yardstick: no screen with text can come nearer than that).
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("hello")) || arguments.contains(QStringLiteral("text"))) {
        const bool japanese = arguments.contains(QStringLiteral("text"));
        auto *line = new QLabel(japanese ? QStringLiteral("がくしゅうすることをえらんでね") : QStringLiteral("Hello, world!"),
                                &window);
        line->setGeometry(window.rect());
        line->setAlignment(Qt::AlignCenter);
        if (japanese) {
            // the face and size of the title screen's heading
            QFont face(QStringLiteral("BIZ UDGothic"), 24, QFont::Bold);
            line->setFont(face);
        }
    }
    window.show();
    return QApplication::exec();
}
