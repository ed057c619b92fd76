// Windows-1252 text conversion with a table of our own, so that reading and writing the
// game's text files gives the same bytes whatever text codecs Qt was built with.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace win1252 {

// The character of one byte. 0x80-0x9F follow the Windows table; the five bytes that
// table leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the
// same number, and every other byte is its Latin-1 character, so all 256 bytes survive
// a decode and encode unchanged.
char16_t toUnicode(unsigned char byte);

QString decode(QByteArrayView bytes);
// The lines of a text file: CR, LF and CR LF all end a line, and a line end at the very
// end adds no empty line.
QStringList decodeLines(QByteArrayView bytes);

// Characters without a byte (a surrogate pair counts as one character) become '?'.
QByteArray encode(QStringView text);

}  // namespace win1252
