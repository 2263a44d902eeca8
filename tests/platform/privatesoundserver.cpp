/*
 * Starts a private PulseAudio or PipeWire server as child processes inside a temporary folder,
 * then starts parec to record the null sink's monitor into a raw file that keeps growing across
 * restarts. launch() points every runtime, state and config path of a child into that folder.
 * start() picks the server kind, waits through wait_until_ready() until pactl gets an answer over
 * the socket, and only then starts the recorder. Tests then pause, resume or kill the daemons with
 * signals and read the recording by byte offset through recorded_since() and samples_of().
 */
#include "privatesoundserver.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>

namespace {

// The polling loops add up their sleep steps against this budget, so the real wait is longer by
// the time the checks take; one pactl call alone may take up to 10 s.
constexpr int ready_msecs = 10000;  // a server slower than this to answer counts as not starting

// In the child before it runs the program: a test that crashes or is killed (a ctest timeout) takes its
// server along, stopped or not.
void end_with_the_test()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

bool write_text(const QString &path, const QByteArray &text)
{
    // Parent folders are created first, e.g. config/pipewire/pipewire.conf.d, which does not exist
    // in a fresh temporary folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Truncate makes a rewrite on a later start replace the file; a short write counts as failure
    // just like a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// PipeWire without a session bus or any device: the graph runs at the cues' rate (no resampling between the
// cue and the recording), with one null sink. WirePlumber links streams to it; of its parts only access,
// default nodes and the linking policy are loaded (the device monitors, the portal and logind want D-Bus).
const char pipewire_conf[] = R"(
context.properties = {
    default.clock.rate = 22050
    default.clock.allowed-rates = [ 22050 ]
}
context.objects = [
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = torupo_test
            node.description = torupo_test
            media.class = Audio/Sink
            audio.position = [ MONO ]
            audio.rate = 22050
            monitor.channel-volumes = true
        }
    }
]
)";

// start_pipewire writes this as main.lua.d/90-enable-all.lua under the folder's config.
const char wireplumber_main[] = R"(
default_access.properties["enable-flatpak-portal"] = false
load_module("metadata")
default_access.enable()
device_defaults.properties["use-persistent-storage"] = false
device_defaults.enable()
)";

} // namespace

QString server_kind_name(ServerKind kind)
{
    switch (kind) {
    case ServerKind::pulse:
        return QStringLiteral("pulse");
    case ServerKind::pulse_long_latency:
        return QStringLiteral("pulse-long-latency");
    case ServerKind::pipewire:
        return QStringLiteral("pipewire");
    }
    // Reached only for a value outside the three enumerators: the empty name, which
    // server_kind_named matches to no kind.
    return {};
}

// Each kind's name is compared in turn, e.g. "pulse-long-latency" gives pulse_long_latency; an
// unknown or empty name gives nullopt.
std::optional<ServerKind> server_kind_named(const QString &name)
{
    for (ServerKind kind : {ServerKind::pulse, ServerKind::pulse_long_latency, ServerKind::pipewire})
        if (server_kind_name(kind) == name)
            return kind;
    return std::nullopt;
}

QList<qint16> samples_of(const QByteArray &bytes)
{
    // An odd trailing byte is dropped by the integer division; a 5-byte input gives 2 samples.
    QList<qint16> samples(bytes.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(quint16(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
    return samples;
}

PrivateSoundServer::PrivateSoundServer(ServerKind kind) : kind_(kind)
{
    // to look at the recording and the servers' output afterwards
    if (qEnvironmentVariableIsSet("TORUPO_KEEP_SOUND_SERVER_FOLDER")) {
        folder_.setAutoRemove(false);
        qInfo("the sound server's folder is kept: %s", qPrintable(folder_.path()));
    }
    // The path is fixed for the object's lifetime, so offsets taken before a kill() and a new
    // start() still point into the same file.
    recording_ = folder_.filePath(QStringLiteral("monitor.raw"));
}

PrivateSoundServer::~PrivateSoundServer()
{
    // Stopped processes are continued first; then every process gets SIGTERM before any wait, so
    // all of them shut down in parallel. Each gets 3 s before SIGKILL.
    signal_all(SIGCONT);  // a stopped process does not end on SIGTERM until continued
    for (QProcess *process : {recorder_.get()})
        if (process)
            process->terminate();
    for (auto &daemon : daemons_)
        daemon->terminate();
    for (QProcess *process : {recorder_.get()})
        if (process && !process->waitForFinished(3000))
            process->kill();
    for (auto &daemon : daemons_)
        if (!daemon->waitForFinished(3000)) {
            daemon->kill();
            daemon->waitForFinished();
        }
    // After a kill() above, this wait reaps the recorder.
    if (recorder_)
        recorder_->waitForFinished();
}

std::unique_ptr<QProcess> PrivateSoundServer::launch(const QString &program, const QStringList &arguments)
{
    // Everything of the server stays in the test's own folder: no user's sound server or settings are touched.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString root = folder_.path();
    // HOME, the runtime directories and the XDG paths all point into the folder. XDG_CONFIG_HOME
    // is root/config, where start_pipewire writes its settings, and PULSE_RUNTIME_PATH is
    // root/pulse, which holds PipeWire's pulse/native socket.
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), root);
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), root + QStringLiteral("/pulse"));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), root + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    // These would steer a child towards the user's server, display, session bus or config folders.
    for (const char *name : {"PULSE_SERVER", "PULSE_SINK", "PIPEWIRE_REMOTE", "PIPEWIRE_CONFIG_DIR", "DISPLAY",
                             "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "WIREPLUMBER_CONFIG_DIR"})
        environment.remove(QString::fromLatin1(name));
    auto process = std::make_unique<QProcess>();
    // The modifier runs in the child before exec, so SIGKILL reaches it whenever its parent dies.
    process->setChildProcessModifier(end_with_the_test);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // stderr is merged into this log, named after the program's file name and appended, so the
    // logs from restarts pile up; output() reads their tails.
    process->setStandardOutputFile(folder_.filePath(QFileInfo(program).fileName() + QStringLiteral(".log")),
                                   QIODevice::Append);
    process->start(program, arguments);
    // Returns nullptr if the program cannot be started.
    if (!process->waitForStarted())
        return nullptr;
    return process;
}

QString PrivateSoundServer::start()
{
    if (!folder_.isValid())
        return QStringLiteral("no temporary folder");
    // QProcess objects from a previous start are dropped, so running() and signal_all() see only
    // the daemons of this start.
    daemons_.clear();
    output_.clear();
    const QString why = kind_ == ServerKind::pipewire ? start_pipewire() : start_pulseaudio();
    if (!why.isEmpty())
        return why;
    // The recorder is started only once the server answers, since parec connects to socket_.
    return start_recorder();
}

bool PrivateSoundServer::wait_until_ready(const QString &needle)
{
    // Polls every 100 ms. It fails at once if any daemon has exited, leaving its name and exit
    // code in output_, which output() puts first.
    for (int waited = 0; waited < ready_msecs; waited += 100) {
        for (const auto &daemon : daemons_)
            if (daemon->state() != QProcess::Running) {
                output_ = QStringLiteral("%1 ended (exit code %2). ")
                              .arg(QFileInfo(daemon->program()).fileName())
                              .arg(daemon->exitCode())
                              .toLocal8Bit();
                return false;
            }
        if (QFile::exists(socket_)) {
            const std::optional<QStringList> info = pactl({QStringLiteral("info")});
            // QStringList::contains matches whole lines, so the needle must equal a full line of
            // pactl info, e.g. "Default Sink: torupo_test".
            if (info && (needle.isEmpty() || info->contains(needle)))
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QString PrivateSoundServer::start_pulseaudio()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        return QStringLiteral("pulseaudio, parec or pactl is missing (packages pulseaudio, pulseaudio-utils)");
    socket_ = folder_.filePath(QStringLiteral("native"));
    // A leftover socket file would make wait_until_ready poll a dead server.
    QFile::remove(socket_);  // a killed server's
    // It runs as root too (with a warning), as CI does, as long as it is not asked to be the system's server.
    auto daemon = launch(
        pulseaudio,
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
         QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"), QStringLiteral("--no-cpu-limit=yes"),
         QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=1 format=s16le").arg(sink()).arg(rate),
         QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
    if (!daemon)
        return QStringLiteral("pulseaudio does not start");
    daemons_.push_back(std::move(daemon));
    // With an empty needle, any successful pactl info counts as ready.
    if (!wait_until_ready({}))
        return QStringLiteral("pulseaudio did not start: ") + output();
    return {};
}

QString PrivateSoundServer::start_pipewire()
{
    QStringList programs;
    // programs holds pipewire, wireplumber, pipewire-pulse, parec and pactl in this order; only
    // the first three are launched below.
    for (const char *name : {"pipewire", "wireplumber", "pipewire-pulse", "parec", "pactl"}) {
        programs += QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (programs.last().isEmpty())
            return QString::fromLatin1(name) +
                   QStringLiteral(" is missing (packages pipewire, wireplumber, pipewire-pulse, pulseaudio-utils)");
    }
    // This path is the XDG_CONFIG_HOME that launch() gives each child.
    const QString config = folder_.filePath(QStringLiteral("config"));
    if (!write_text(config + QStringLiteral("/pipewire/pipewire.conf.d/torupo.conf"), pipewire_conf) ||
        // replaces the packaged files of these names; the other parts of the configuration are read as shipped
        !write_text(config + QStringLiteral("/wireplumber/main.lua.d/90-enable-all.lua"), wireplumber_main) ||
        !write_text(config + QStringLiteral("/wireplumber/bluetooth.lua.d/90-enable-all.lua"), "\n"))
        return QStringLiteral("the PipeWire settings cannot be written");
    socket_ = folder_.filePath(QStringLiteral("pulse/native"));
    // a killed server's sockets stay behind: the waits below must not take them for the new server's
    const QString core_socket = folder_.filePath(QStringLiteral("pipewire-0"));
    QFile::remove(core_socket);
    QFile::remove(socket_);
    for (int i = 0; i < 3; ++i) {
        auto daemon = launch(programs[i], {});
        if (!daemon)
            return programs[i] + QStringLiteral(" does not start");
        daemons_.push_back(std::move(daemon));
        // If the core socket never appears, the loop simply moves on, and wait_until_ready later
        // reports whichever daemon ended.
        if (i == 0)  // the others connect to it
            for (int waited = 0; waited < ready_msecs && !QFile::exists(core_socket); waited += 50)
                QThread::msleep(50);
    }
    // Ready once the PulseAudio service answers and WirePlumber has made the null sink the default.
    if (!wait_until_ready(QStringLiteral("Default Sink: ") + sink()))
        return QStringLiteral("PipeWire did not start: ") + output();
    return {};
}

int PrivateSoundServer::recorder_latency_msecs() const
{
    switch (kind_) {
    case ServerKind::pulse:
        return 10;
    case ServerKind::pulse_long_latency:
        return long_latency_msecs;
    case ServerKind::pipewire:
        return 250;  // the player's own lead
    }
    return 10;
}

QString PrivateSoundServer::start_recorder()
{
    const int latency_msecs = recorder_latency_msecs();
    // Assigning here destroys the recorder from any previous start. It is not started through
    // launch(), so it keeps the test's environment and reaches the server only through --server.
    recorder_ = std::make_unique<QProcess>();
    recorder_->setChildProcessModifier(end_with_the_test);
    // stdout is appended, so the recording continues in the one file after a restart.
    recorder_->setStandardOutputFile(recording_, QIODevice::Append);
    recorder_->start(QStringLiteral("parec"),
                     {QStringLiteral("--server=") + address(), QStringLiteral("--device=") + sink() + QStringLiteral(".monitor"),
                      QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                      QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=%1").arg(latency_msecs)});
    if (!recorder_->waitForStarted())
        return QStringLiteral("parec does not start");
    // parec counts as recording once the file has grown. The budget adds the latency, because a
    // 2000 ms request can hold back the first block about that long.
    const qint64 before = recorded_bytes();
    for (int waited = 0; waited < ready_msecs + latency_msecs; waited += 50) {
        if (recorded_bytes() > before)
            return {};
        // If parec has exited, waiting longer cannot help; its stderr goes into the message below.
        if (recorder_->state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    return QStringLiteral("the monitor is not recorded: ") + QString::fromLocal8Bit(recorder_->readAllStandardError());
}

void PrivateSoundServer::signal_all(int signal)
{
    // Only running daemons are signalled, never the recorder, so pause() stops the server while
    // parec keeps its connection.
    for (const auto &daemon : daemons_)
        if (daemon->state() == QProcess::Running)
            ::kill(pid_t(daemon->processId()), signal);
}

void PrivateSoundServer::pause()
{
    signal_all(SIGSTOP);
}

void PrivateSoundServer::resume()
{
    signal_all(SIGCONT);
}

void PrivateSoundServer::kill()
{
    // parec is not signalled; it gets 3 s to end by itself once the server is gone, and is killed
    // after that.
    signal_all(SIGKILL);
    for (const auto &daemon : daemons_)
        daemon->waitForFinished();
    if (recorder_ && !recorder_->waitForFinished(3000)) {
        recorder_->kill();
        recorder_->waitForFinished();
    }
}

bool PrivateSoundServer::running() const
{
    // Before the first start() there are no daemons, so the server does not count as running.
    if (daemons_.empty())
        return false;
    for (const auto &daemon : daemons_)
        if (daemon->state() != QProcess::Running)
            return false;
    return true;
}

qint64 PrivateSoundServer::recorded_bytes() const
{
    return QFile(recording_).size();
}

QList<qint16> PrivateSoundServer::recorded_since(qint64 offset) const
{
    QFile file(recording_);
    // The offset is rounded down to an even byte, so samples stay aligned: 1001 reads from 1000.
    // If open or seek fails, the result is empty.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset & ~qint64(1)))
        return {};
    return samples_of(file.readAll());
}

std::optional<QStringList> PrivateSoundServer::pactl(const QStringList &arguments) const
{
    QProcess process;
    process.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address()} + arguments);
    // Failure means a timeout, a crash or a nonzero exit; the process is then killed and reaped,
    // and the caller gets nullopt.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    // Empty lines are dropped, so for example an empty listing gives an empty list rather than one
    // blank line.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

int PrivateSoundServer::sink_inputs() const
{
    const std::optional<QStringList> lines =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    // The short listing has one line per stream, so no streams gives 0, while a server that does
    // not answer gives -1.
    return lines ? int(lines->size()) : -1;
}

QString PrivateSoundServer::output() const
{
    QString said = QString::fromLocal8Bit(output_);
    // The reason from output_ comes first, then the last 4000 bytes of each .log file in the
    // folder, in QDir's listing order.
    for (const QString &name : QDir(folder_.path()).entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile file(folder_.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            said += name + QStringLiteral(": ") + QString::fromLocal8Bit(file.readAll().right(4000));
    }
    return said;
}
