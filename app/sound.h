#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

struct WavSound;

enum class Cue { correct, wrong };
enum class PlayMode { async, wait };

// "seikai.wav" or "matigai.wav": a bare name, opened in the current folder (the program folder).
QString cue_file_name(Cue cue);

// Plays cues. The exercises never talk to one directly: they call play_cue.
class CuePlayer
{
public:
    virtual ~CuePlayer() = default;
    virtual void play(Cue cue, PlayMode mode) = 0;
};

// The player in use; tests install their own.
CuePlayer &cue_player();
void set_cue_player(CuePlayer *replacement);  // nullptr restores the real player

// Nothing at all happens while app_state().sound_off is not 0; otherwise the player in use plays the cue.
// async returns at once and the cue plays on; wait returns once it has ended and processes no event meanwhile.
void play_cue(Cue cue, PlayMode mode);

// One sound on its way out to the audio device. Destroying it cuts the sound off.
class CueVoice
{
public:
    virtual ~CueVoice() = default;
    virtual void feed() = 0;            // hands the device as much of the rest as it takes now
    virtual bool finished() const = 0;  // all of it was heard, or the device gave up
};

// A voice already started for the sound, or nullptr when nothing can play it.
using VoiceOpener = std::function<std::unique_ptr<CueVoice>(const WavSound &sound)>;

// A QAudioSink on the default audio output; nullptr without an output or when the sink does not start.
std::unique_ptr<CueVoice> open_sink_voice(const WavSound &sound);

// The real player: reads the cue's file, plays it through a voice, and sounds the platform's alert
// instead (in the same mode, no message) when the file or the device fails.
class WavCuePlayer final : public CuePlayer
{
public:
    // beep: the platform's alert sound unless given
    explicit WavCuePlayer(VoiceOpener open_voice = open_sink_voice, std::function<void()> beep = {});
    ~WavCuePlayer() override;

    void play(Cue cue, PlayMode mode) override;

    // The cue still sounding in the background, if any: an async one, or the rest of a wait that ran
    // out of time. A new cue of either mode replaces it.
    const CueVoice *current_voice() const { return current_.get(); }

    static constexpr int alert_msecs = 300;  // how long a wait holds for the alert sound
    static constexpr int margin_msecs = 500;  // a wait gives up this long after the sound should have ended

private:
    void alert(PlayMode mode);
    void play_on(std::unique_ptr<CueVoice> voice, qint64 deadline_msecs);  // in the background
    void keep_feeding();
    void release_current();

    VoiceOpener open_voice_;
    std::function<void()> beep_;
    std::unique_ptr<CueVoice> current_;
    qint64 current_deadline_msecs_ = 0;
    QElapsedTimer current_clock_;
    QTimer feeder_;  // tops up the background voice from the event loop
};
