#pragma once

#include <QString>
#include <QStringView>

// Numbers read from texts and written as texts.
namespace numbers {

// The usual leading-number conversion: blanks, an optional sign, digits
// with an optional decimal point and exponent; whatever follows is ignored.
// 0 when the text does not start with a number.
double leadingNumber(QStringView s);

// A whole number written out in decimal. The texts of the numbers that the
// draw tables are made of (0 .. 9999) are static and shared, so that the
// grids of every draw hold no text of their own for them.
QString numberText(qint64 v);

// A count written "#,###": digits grouped by threes with ",", the empty text
// for 0.
QString groupedCount(qint64 n);

}  // namespace numbers
