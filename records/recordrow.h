#pragma once

#include <QString>

#include <array>

// A records file holds at most this many rows.
inline constexpr int saved_rows_limit = 100;
// Rows read from a file and shown at most: the saved rows and a few more that are shown but never saved.
inline constexpr int records_row_capacity = 103;

// One result in the records table; the fields are the file's and the grid's columns, in order.
struct RecordRow
{
    QString name;     // the learner's or the typed name; empty for everybody
    QString date;     // "yy/MM/dd"
    QString grade;    // always "１年" when appended
    QString content;  // the exercise's list text
    QString score;    // points and "点", e.g. "70点"

    static constexpr int field_count = 5;

    // 0 <= column < field_count
    const QString &field(int column) const { return this->*fields[static_cast<size_t>(column)]; }
    QString &field(int column) { return this->*fields[static_cast<size_t>(column)]; }

    friend bool operator==(const RecordRow &, const RecordRow &) = default;

private:
    static constexpr std::array<QString RecordRow::*, field_count> fields = {
        &RecordRow::name, &RecordRow::date, &RecordRow::grade, &RecordRow::content, &RecordRow::score};
};
