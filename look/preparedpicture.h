#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <future>
#include <memory>

class QSvgRenderer;

// An SVG picture stretched over the whole control. For its first paint it is drawn into an image on a worker
// thread, from the moment the control is shown, so that the rest of the screen is built and painted meanwhile.
// The image goes once it is shown: later paints draw the picture again, which costs less than keeping it.
class PreparedPicture : public QWidget
{
public:
    explicit PreparedPicture(const QString &picture, QWidget *parent = nullptr);
    ~PreparedPicture() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void prepare();
    QImage take_drawing();

    QString picture_;
    std::future<QImage> drawing_;
    bool painted_ = false;
    std::unique_ptr<QSvgRenderer> renderer_;  // for the paints after the first
};
