#include "look/look.h"

#include "look/fonts.h"
#include "look/outlinedtext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Keeps the few sizes drawn (the window manager asks for each window's icon at four sizes) in the icon itself.
class SvgIconEngine final : public QIconEngine
{
public:
    explicit SvgIconEngine(QString file) : file_(std::move(file)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state)
        if (size.isEmpty())
            return {};
        const auto key = std::pair(std::pair(size.width(), size.height()), int(mode));
        const auto found = drawn_.find(key);
        if (found != drawn_.end())
            return found->second;
        return drawn_[key] = draw(size, mode);
    }

    QIconEngine *clone() const override { return new SvgIconEngine(file_); }

private:
    QPixmap draw(QSize size, QIcon::Mode mode) const
    {
        QPixmap drawn = QPixmap::fromImage(svg_image(file_, size));
        if (mode == QIcon::Normal)
            return drawn;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    QString file_;
    std::map<std::pair<std::pair<int, int>, int>, QPixmap> drawn_;
};

// Marks a button that colour_button filled; its fill is the palette's Button colour.
const char *const flat_fill_property = "torupo_flat_fill";

bool is_colour_button(const QWidget *widget)
{
    return widget && widget->property(flat_fill_property).toBool();
}

// What a button that cannot be pressed is filled with: its colour washed almost to grey, so that a bright OK or
// 決定 does not invite a press it will not take.
QColor washed_out(QColor fill)
{
    const QColor grey(0xD8, 0xD8, 0xD8);
    return QColor((fill.red() + 3 * grey.red()) / 4, (fill.green() + 3 * grey.green()) / 4,
                  (fill.blue() + 3 * grey.blue()) / 4);
}

// A colour button drawn flat: its fill (a shade darker while pressed or checked, washed out while it cannot be
// pressed) inside a thin edge a good deal darker, no bevel, no rounding; the focused button gets a strong black
// edge instead of a focus rectangle.
void draw_colour_button(const QStyle *style, const QStyleOptionButton &button, QPainter *painter,
                        const QWidget *widget)
{
    const bool enabled = button.state & QStyle::State_Enabled;
    const QColor fill = enabled ? button.palette.color(QPalette::Button)
                                : washed_out(button.palette.color(QPalette::Button));
    const bool down = button.state & (QStyle::State_Sunken | QStyle::State_On);
    const bool focused = button.state & QStyle::State_HasFocus;
    const int edge = focused ? 3 : 1;
    const QRect outer = button.rect;
    painter->fillRect(outer, focused ? QColor(Qt::black) : fill.darker(160));
    painter->fillRect(outer.adjusted(edge, edge, -edge, -edge), down ? fill.darker(115) : fill);
    QStyleOptionButton label = button;
    label.rect = outer.adjusted(edge + 2, edge + 2, -edge - 2, -edge - 2);  // edge and padding
    style->drawControl(QStyle::CE_PushButtonLabel, &label, painter, widget);
}

// The desktop's style, except for the menu bar's button for menus that do not fit: Qt's own picture for it is
// a PNG, and reading that loads every image plugin while the first screen is being built. The colour buttons
// are drawn here rather than by style sheets: a style sheet brings Qt's CSS machinery into every start.
class ProgramStyle final : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButton && is_colour_button(widget))
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                draw_colour_button(this, *button, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton)
            return svg_icon(QStringLiteral(":/pictures/ui/more.svg"));
        if (which == SP_ToolBarVerticalExtensionButton)
            return svg_icon(QStringLiteral(":/pictures/ui/more_down.svg"));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void use_program_style()
{
    QApplication::setStyle(new ProgramStyle);
}

double desktop_scale(int display_height)
{
    constexpr int served_height = 1080;
    return std::max(1.0, double(display_height) / served_height);
}

void scale_window_controls(QWidget *window, QWidget *area, double factor)
{
    if (factor == 1)
        return;
    auto grow_font = [factor](QWidget *widget) {
        QFont font = widget->font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else
            font.setPixelSize(qRound(font.pixelSize() * factor));
        widget->setFont(font);
    };
    // the window's font first: controls without a font of their own take it from there
    grow_font(window);
    for (QWidget *control : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place = control->geometry();
        control->setGeometry(qRound(place.x() * factor), qRound(place.y() * factor), qRound(place.width() * factor),
                             qRound(place.height() * factor));
        if (control->testAttribute(Qt::WA_SetFont))
            grow_font(control);
    }
}

void scale_menus_to_display(int display_height)
{
    // each from the desktop's own size for it, taken before the first change
    static const QFont desktop_menu = QApplication::font("QMenu");
    static const QFont desktop_bar = QApplication::font("QMenuBar");
    const double factor = desktop_scale(display_height);
    for (const auto &[desktop, name] : {std::pair{desktop_menu, "QMenu"}, std::pair{desktop_bar, "QMenuBar"}}) {
        if (desktop.pointSizeF() <= 0)
            continue;  // a desktop that sizes its fonts in pixels keeps its menus as they are
        QFont font = desktop;
        font.setPointSizeF(desktop.pointSizeF() * factor);
        if (font != QApplication::font(name))
            QApplication::setFont(font, name);
    }
}

void set_point_size(QWidget *control, int points)
{
    QFont font = control->font();
    font.setPointSize(points > 0 ? points : 1);
    control->setFont(font);
}

void colour_button(QAbstractButton *button, QColor fill)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, fill);
    palette.setColor(QPalette::ButtonText, Qt::black);
    // a button that cannot be pressed says so with a grey caption
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    button->setPalette(palette);
    button->setProperty(flat_fill_property, true);
}

QColor button_fill(const QAbstractButton *button)
{
    return is_colour_button(button) ? button->palette().color(QPalette::Button) : QColor();
}

void wrap_caption(QAbstractButton *button, int preferred_break)
{
    const QFontMetrics metrics(button->font());
    const int room = button->width() - 12;  // border and padding
    const QString text = button->text().remove(QLatin1Char('\n'));
    if (metrics.horizontalAdvance(text) <= room) {
        button->setText(text);
        return;
    }
    if (preferred_break > 0 && preferred_break < text.size() &&
        metrics.horizontalAdvance(text.left(preferred_break)) <= room &&
        metrics.horizontalAdvance(text.mid(preferred_break)) <= room) {
        button->setText(text.left(preferred_break) + QLatin1Char('\n') + text.mid(preferred_break));
        return;
    }
    QString wrapped;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > room) {
            wrapped += line + QLatin1Char('\n');
            line.clear();
        }
        line += c;
    }
    button->setText(wrapped + line);
}

void colour_label(QLabel *label, QColor text)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

QLabel *transparent_label(QWidget *parent, const QString &name, QColor colour, bool bold)
{
    auto *label = named(new QLabel(parent), name);
    make_transparent(label, colour, bold);
    return label;
}

QLabel *outlined_label(QWidget *parent, const QString &name, QColor colour, bool bold, QColor background)
{
    auto *label = new OutlinedLabel(parent);
    label->setObjectName(name);
    make_transparent(label, colour, bold);
    label->set_background(background);
    return label;
}

void make_transparent(QLabel *label, QColor colour, bool bold)
{
    label->setFont(gothic(12, bold));
    label->setAlignment(Qt::AlignCenter);
    colour_label(label, colour);
}

namespace {

void shrink_until_it_fits(QLabel *label, bool wrap)
{
    label->setWordWrap(wrap);
    QFont font = label->font();
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (wrap ? Qt::TextWordWrap : 0);
    auto fits = [&](const QFont &candidate) {
        const QRect needed = QFontMetrics(candidate).boundingRect(room, flags, label->text());
        return needed.height() <= room.height() && needed.width() <= room.width();
    };
    while (!fits(font) && font.pointSizeF() > 1)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() - 1));
    label->setFont(font);
}

} // namespace

void wrap_to_fit(QLabel *label)
{
    shrink_until_it_fits(label, true);
}

void shrink_to_fit(QLabel *label)
{
    shrink_until_it_fits(label, false);
}

QColor window_colour()
{
    return QPalette().color(QPalette::Base);
}

void fill_background(QWidget *widget, QColor fill)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, fill);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QIcon svg_icon(const QString &file)
{
    return QIcon(new SvgIconEngine(file));
}

QImage svg_image(const QString &file, QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(file).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
    return image;
}
