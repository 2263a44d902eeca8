#include "teacher/chartloader.h"

#include "app/startup.h"
#include "teacher/pointscharts.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(charts_log, "torupo.charts")

namespace {

QString module_path()
{
    const QDir program(program_folder());
    const QString installed =
        QDir::cleanPath(program.filePath(QStringLiteral(TORUPO_MODULES_FROM_PROGRAM "/") +
                                         QLatin1String(points_charts_module)));
    return QFileInfo::exists(installed) ? installed : program.filePath(QLatin1String(points_charts_module));
}

} // namespace

const PointsCharts *load_points_charts(const QString &file)
{
    QLibrary module(file);  // the module stays loaded when this goes
    const auto entry = reinterpret_cast<PointsChartsEntry>(module.resolve(points_charts_entry));
    if (!entry) {
        qCWarning(charts_log).noquote() << "cannot load the points charts:" << module.errorString();
        return nullptr;
    }
    return entry();
}

const PointsCharts *points_charts()
{
    static const PointsCharts *const charts = load_points_charts(module_path());
    return charts;
}
