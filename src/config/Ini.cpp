#include "config/Ini.h"

#include <QFile>
#include <QList>

#include "platform/WholeFile.h"
#include "text/AnsiText.h"

namespace {
// Code page 949 walks in characters: a byte from 0x81 up opens a two-byte character, whose second
// byte may be any of 0x41..0xFE (']' among them), so markup is looked for at character starts only.
qsizetype charLength(const QByteArray& bytes, qsizetype i) {
  return (uchar(bytes.at(i)) >= 0x81 && i + 1 < bytes.size()) ? 2 : 1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& bytes) {
  qsizetype b = 0, e = bytes.size();
  while (b < e && isBlank(bytes.at(b))) ++b;
  while (e > b && isBlank(bytes.at(e - 1))) --e;
  return bytes.mid(b, e - b);
}

// The first position of c at a character start, or -1.
qsizetype findAtCharStart(const QByteArray& bytes, char c, qsizetype from = 0) {
  for (qsizetype i = from; i < bytes.size(); i += charLength(bytes, i))
    if (bytes.at(i) == c) return i;
  return -1;
}

struct IniLine {
  enum Kind { Other, Section, Key } kind = Other;
  QString name;      // section or key name, trimmed
  QByteArray value;  // key value, trimmed, as stored
};

IniLine parseLine(const QByteArray& raw) {
  IniLine line;
  const QByteArray text = trimBlanks(raw);
  if (text.startsWith('[')) {
    const qsizetype close = findAtCharStart(text, ']', 1);
    if (close > 0) {
      line.kind = IniLine::Section;
      line.name = FromAnsi(trimBlanks(text.mid(1, close - 1)));
    }
    return line;
  }
  const qsizetype eq = findAtCharStart(text, '=');
  if (eq >= 0) {
    line.kind = IniLine::Key;
    line.name = FromAnsi(trimBlanks(text.left(eq)));
    line.value = trimBlanks(text.mid(eq + 1));
  }
  return line;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The lines of a file's content without their CR LF or LF.
QList<QByteArray> linesOf(const QByteArray& content) {
  QList<QByteArray> lines = content.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

QByteArray unquote(const QByteArray& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

// The stored form of a value: as it is, unless the read would trim or unquote it; then inside a
// pair of quotes, which the read drops again. Neither a blank nor a quote is ever the second byte
// of a double-byte character, so the ends of the bytes are the ends of the text.
QByteArray storedValue(const QByteArray& value) {
  return unquote(trimBlanks(value)) == value ? value : '"' + value + '"';
}

// The first maxBytes bytes, less a double-byte character that would be cut in two.
QByteArray cutAtCharBoundary(const QByteArray& bytes, qsizetype maxBytes) {
  qsizetype end = 0;
  while (end < bytes.size()) {
    const qsizetype len = charLength(bytes, end);
    if (end + len > maxBytes) break;
    end += len;
  }
  return bytes.left(end);
}
}  // namespace

QString ReadINI(const QString& section, const QString& key, const QString& file) {
  bool inSection = false;
  // A file that cannot be read holds no keys.
  for (const QByteArray& raw : linesOf(ReadFileContent(file).value_or(QByteArray()))) {
    const IniLine line = parseLine(raw);
    if (line.kind == IniLine::Section) {
      inSection = sameName(line.name, section);
    } else if (inSection && line.kind == IniLine::Key && sameName(line.name, key)) {
      return FromAnsi(cutAtCharBoundary(unquote(line.value), kIniValueMaxBytes));
    }
  }
  return QString();
}

IniWriteResult WriteINI(const QString& section, const QString& key, const QString& value, const QString& file) {
  // A name that holds a line break would write lines of its own; no caller means to.
  for (const QString* name : {&section, &key})
    for (const QChar c : *name)
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
        return {false, QStringLiteral("구역이나 키의 이름에 줄바꿈이나 NUL이 있습니다")};
  QString safeValue = value;
  for (QChar& c : safeValue)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0)) c = QLatin1Char(' ');
  const QByteArray stored = storedValue(ToAnsi(safeValue));

  // A missing file is written anew; one that is there but cannot be read is left alone, since
  // writing it anew would lose every other key.
  QString unreadable;
  const std::optional<QByteArray> old = ReadFileContent(file, &unreadable);
  if (!old && QFile::exists(file)) return {false, unreadable};
  QList<QByteArray> lines = linesOf(old.value_or(QByteArray()));
  const QByteArray keyLine = ToAnsi(key.trimmed()) + '=' + stored;

  bool inSection = false, replaced = false;
  qsizetype firstSectionEnd = -1;  // where a new key goes: after the last non-blank line of the first section
  bool inFirstSection = false;
  for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
    const IniLine line = parseLine(lines.at(i));
    if (line.kind == IniLine::Section) {
      inSection = sameName(line.name, section);
      inFirstSection = inSection && firstSectionEnd < 0;
      if (inFirstSection) firstSectionEnd = i + 1;
      continue;
    }
    if (inSection && line.kind == IniLine::Key && sameName(line.name, key)) {
      lines[i] = ToAnsi(line.name) + '=' + stored;
      replaced = true;
    } else if (inFirstSection && !trimBlanks(lines.at(i)).isEmpty()) {
      firstSectionEnd = i + 1;
    }
  }
  if (!replaced) {
    if (firstSectionEnd >= 0) {
      lines.insert(firstSectionEnd, keyLine);
    } else {
      lines.append('[' + ToAnsi(section.trimmed()) + ']');
      lines.append(keyLine);
    }
  }

  QByteArray content;
  for (const QByteArray& l : lines) content += l + "\r\n";
  IniWriteResult result;
  result.written = ReplaceFileContent(file, content, &result.reason);
  return result;
}
