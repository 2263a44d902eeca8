#pragma once

// A sound server of the test's own, started in a temporary folder (its own XDG_RUNTIME_DIR, HOME, settings),
// with a null sink whose monitor is recorded to a file all along: what a client hands the server is what a
// pupil would hear. No user's server or settings are touched, and it runs as root in a container without
// systemd or a session D-Bus. Stopping, killing and restarting it is what the tests do to it.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

enum class ServerKind {
    pulse,               // PulseAudio, the monitor recorded with a short latency
    pulse_long_latency,  // PulseAudio, the monitor recorded asking for 2000 ms (the null sink renders 2 s at a time)
    pipewire,            // PipeWire with WirePlumber and its PulseAudio service, pipewire-pulse
};

// "pulse", "pulse-long-latency", "pipewire"
QString server_kind_name(ServerKind kind);
std::optional<ServerKind> server_kind_named(const QString &name);

class PrivateSoundServer
{
public:
    static constexpr int rate = 22050;  // of the null sink and the recording: cues of this rate pass unchanged
    static constexpr int long_latency_msecs = 2000;
    // What the recorder asks of the server. PipeWire runs its whole graph at the shortest latency a stream
    // asks for: a recorder asking 10 ms made it cycle every 5.8 ms instead of at the pace the player sets (93 ms),
    // and a server without realtime priority (a container without CAP_SYS_NICE) then lost blocks under load.
    int recorder_latency_msecs() const;

    explicit PrivateSoundServer(ServerKind kind);
    ~PrivateSoundServer();  // ends the server and the recorder
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    // Starts the server (again, after kill()) and the recorder; an empty string once both run, or why not.
    QString start();

    ServerKind kind() const { return kind_; }
    QString address() const { return QStringLiteral("unix:") + socket_; }  // for PULSE_SERVER
    QString sink() const { return QStringLiteral("torupo_test"); }

    void pause();   // SIGSTOP to every process of the server: its socket stays open and nothing answers
    void resume();  // SIGCONT
    void kill();    // SIGKILL to every process of the server; waits for them to end
    bool running() const;

    // The recording of the sink's monitor: 16-bit mono samples at `rate`, in one file across restarts.
    qint64 recorded_bytes() const;
    QList<qint16> recorded_since(qint64 offset) const;

    std::optional<QStringList> pactl(const QStringList &arguments) const;
    int sink_inputs() const;  // streams playing on the server; -1 when it does not answer
    QString output() const;   // what the server's processes said, for a failure's message

private:
    QString start_pulseaudio();
    QString start_pipewire();
    QString start_recorder();
    std::unique_ptr<QProcess> launch(const QString &program, const QStringList &arguments);
    bool wait_until_ready(const QString &needle);
    void signal_all(int signal);

    ServerKind kind_;
    QTemporaryDir folder_;
    QString socket_;
    QString recording_;
    std::vector<std::unique_ptr<QProcess>> daemons_;  // in the order started
    std::unique_ptr<QProcess> recorder_;
    QByteArray output_;  // why the last start failed
};

// 16-bit little-endian samples
QList<qint16> samples_of(const QByteArray &bytes);
