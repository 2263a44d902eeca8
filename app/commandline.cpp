#include "app/commandline.h"

#include <QCommandLineParser>

CommandLine read_command_line(const QStringList &arguments, ToolkitOptions toolkit)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "トルポ １年生: さんすうの れんしゅう (an arithmetic drill for first-year pupils)"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption data_folder(
        QStringLiteral("data-folder"),
        QStringLiteral("Keep the learner list and the records in <folder>, for example a class's shared folder "
                       "(default: $XDG_DATA_HOME/torupo)."),
        QStringLiteral("folder"));
    parser.addOption(data_folder);

    CommandLine line;
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = CommandLine::Action::print;
        // the usage line names the program as it is installed, whatever path started it
        line.text = parser.helpText();
        line.text.replace(0, line.text.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: torupo"));
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::print;
        line.text = QStringLiteral("torupo " TORUPO_VERSION "\n");
    } else if (toolkit == ToolkitOptions::removed && (!parsed || !parser.positionalArguments().isEmpty())) {
        line.action = CommandLine::Action::fail;
        const QString what = parsed ? QStringLiteral("Unexpected argument '%1'.")
                                          .arg(parser.positionalArguments().constFirst())
                                    : parser.errorText();
        line.text = what + QStringLiteral("\nTry 'torupo --help'.\n");
    } else {
        line.data_folder = parser.value(data_folder);
    }
    return line;
}
