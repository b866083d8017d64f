#pragma once
// The clock of the call display's top bar: "MM.dd(<weekday>) hh:mm", the weekday's full name in
// the given locale with "요일" taken out (a Korean locale leaves one syllable), seconds added in
// developer mode.
#include <QDateTime>
#include <QLocale>
#include <QString>

QString ClockText(const QDateTime& now, const QLocale& locale, bool withSeconds);
