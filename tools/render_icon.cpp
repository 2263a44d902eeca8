// render_icon ICON.svg OUT_FOLDER NAME SIZE...
// Renders the program's icon into the PNG sizes of the desktop's icon theme: OUT_FOLDER/<size>x<size>/apps/NAME.png.
// Run by the build, so that the PNGs always follow our own SVG.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 5) {
        QTextStream(stderr) << "usage: render_icon ICON.svg OUT_FOLDER NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        QTextStream(stderr) << "cannot read " << args[1] << "\n";
        return 1;
    }
    for (const QString &size_text : args.mid(4)) {
        const int size = size_text.toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        const QString folder = QDir(args[2]).filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString out = QDir(folder).filePath(args[3] + QStringLiteral(".png"));
        if (!QDir().mkpath(folder) || !image.save(out, "PNG")) {
            QTextStream(stderr) << "cannot write " << out << "\n";
            return 1;
        }
    }
    return 0;
}
