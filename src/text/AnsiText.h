#pragma once
// Text in the system's ANSI code page, which for this program's Korean texts is CP949: the
// encoding of the configuration file and the log files.
#include <QByteArray>
#include <QString>

// Each character that CP949 cannot hold becomes "?", as the platform's conversion does.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
