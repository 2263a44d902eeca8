#pragma once

#include <QByteArray>
#include <QString>

// Reads a PDF as a person's viewer does, without a PDF library: the text drawn in embedded fonts, through each
// font's ToUnicode map. Enough for the PDFs Qt's writer makes (compressed or plain streams, objects in the open).

// The text of every text-showing operator, in drawing order, each run of it without separators.
QString pdf_text(const QByteArray &pdf);

// The number of page objects.
int pdf_page_count(const QByteArray &pdf);
