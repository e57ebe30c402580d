#pragma once

#include <QString>

// Profile files: "[section]" lines, each followed by "key=value" lines.
// Files are UTF-8. Lines that are neither (comments, blanks, anything else)
// are kept as they are when a key is written.
namespace profile {

// Longest value getString hands back, in bytes of UTF-8.
constexpr int kMaxValueBytes = 254;

// Value of key in section of file; "" when the file, section or key is
// missing. Section and key names match case-insensitively; blanks around
// the key and around the value are dropped, the value is otherwise kept as
// written. The value comes back cut at its first zero character and to at
// most kMaxValueBytes bytes of UTF-8 (never splitting a character).
QString getString(const QString& file, const QString& section, const QString& key);

// Writes key=value into section (creating the file and the section when
// missing), keeping every other line of the file as it was. The file is
// replaced atomically: a failed write leaves it untouched. Returns false on
// failure, and for a section, key or value that cannot be stored in one line
// (an empty key, a line break, '=' in the key, ']' in the section).
bool writeString(const QString& file, const QString& section, const QString& key,
                 const QString& value);

}  // namespace profile
