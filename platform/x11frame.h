#pragma once

#include <QMargins>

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

} // namespace x11_frame
