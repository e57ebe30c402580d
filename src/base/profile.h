#pragma once

#include <QString>
#include <QtGlobal>

// Profile files: "[section]" lines, each followed by "key=value" lines.
// Values are written in UTF-8; settings files of older versions hold values
// in Shift_JIS, which still read. Writing a key replaces or adds that one
// line (and its section when missing); every other line (comments, blanks,
// text in any encoding, a byte-order mark) keeps its bytes and its own line
// end, except that an unterminated last line gets a line break once lines
// follow it.
//
// A file is read once and kept with its values; it is read again only when
// it changed on disk: its modification time or size, or the file itself (a
// file replaced by another). A write that would leave the key's line as it
// is does not touch the file.
//
// Writes of several programs to one file are taken one at a time: a write
// holds a lock on "<file>.lock" beside the file (created there, and left)
// while it reads the file afresh, changes its key and replaces the file.
namespace profile {

// Longest value getString hands back, in bytes as stored in the file.
constexpr int kMaxValueBytes = 254;

// Value of key in section of file; "" when the file, section or key is
// missing. Section and key names match case-insensitively; blanks around
// the key and around the value are dropped, the value is otherwise kept as
// written. A value that is valid UTF-8 reads as UTF-8, any other as
// Shift_JIS. The value comes back cut at its first zero character and to at
// most kMaxValueBytes bytes as stored (never splitting a character).
QString getString(const QString& file, const QString& section, const QString& key);

// Writes key=value into section (creating the file and the section when
// missing), keeping every other line of the file as it was. The file is
// replaced atomically: a failed write leaves it untouched. Returns false on
// failure (also when another program's write holds the lock for more than a
// few seconds), and for a section, key or value that cannot be stored in one
// line (an empty key, a line break, '=' in the key, ']' in the section).
bool writeString(const QString& file, const QString& section, const QString& key,
                 const QString& value);

// The clock (milliseconds since the epoch) by which a file changed in the
// last two seconds counts as changing still and is read again next time;
// tests set one of their own, nullptr puts the system's back.
void setClockForTesting(qint64 (*now)());

}  // namespace profile
