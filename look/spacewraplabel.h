#pragma once

#include <QLabel>

// A label that breaks its text into lines only at blanks, so "こたえは   7" stays together; Qt would also
// break between any two kana. The text itself stays as it was set.
class SpaceWrapLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The lines the text is shown in, for a given width in pixels.
    QStringList lines_for(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
