#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>
#include <optional>

class QWidget;

// What the X window manager says about frames, asked without showing any window.
namespace x11_frame {

enum class Manager { none, answers_in_advance, frames_only_when_shown };

// Whether a window manager runs on the display, and whether it tells a window's frame before the window is shown.
Manager window_manager();

// The frame the window manager would put around `window`, which is not shown, were it shown (maximised, when
// asked so); nothing when the manager does not answer in time.
std::optional<QMargins> frame_in_advance(QWidget *window, bool maximised);

// The same question, asked now and answered later: the manager works on it while the program goes on.
class FrameQuestion
{
public:
    // Asks about `window`, which is not shown and must live until the answer.
    FrameQuestion(QWidget *window, bool maximised);
    // The frame, waiting for the manager only for what is left of the time it gets from the question on.
    std::optional<QMargins> answer() const;

private:
    std::chrono::steady_clock::time_point asked_;
    std::uint32_t window_ = 0;         // none: no X display
    std::uint32_t frame_extents_ = 0;  // the property's atom
};

} // namespace x11_frame
