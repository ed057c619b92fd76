// Windows-1252 conversion: the explicit 0x80-0x9F block plus Latin-1 for the rest.
#include "settings/Win1252.h"

#include <algorithm>
#include <array>

namespace win1252 {

namespace {

// 0x80-0x9F. The undefined bytes keep their own number as a C1 control.
constexpr std::array<char16_t, 32> kHighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The character of every byte, and the byte of every character below U+0100: a character
// 0x80-0x9F has a byte only where the table above leaves its own number.
constexpr std::array<char16_t, 256> kCharOfByte = [] {
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = b >= 0x80 && b <= 0x9F ? kHighControlBlock[b - 0x80] : char16_t(b);
  return table;
}();
constexpr std::array<char, 256> kByteOfLatin1 = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = c >= 0x80 && c <= 0x9F && kHighControlBlock[c - 0x80] != c ? '?' : char(c);
  return table;
}();

char byteFor(char16_t c) {
  if (c < 0x100) return kByteOfLatin1[c];
  for (std::size_t i = 0; i < kHighControlBlock.size(); ++i) {
    if (kHighControlBlock[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

char16_t toUnicode(unsigned char byte) { return kCharOfByte[byte]; }

QString decode(QByteArrayView bytes) {
  const qsizetype n = bytes.size();
  QString text(n, Qt::Uninitialized);
  if (n == 0) return text;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (qsizetype i = 0; i < n; ++i) out[i] = kCharOfByte[in[i]];
  return text;
}

QByteArray encode(QStringView text) {
  const qsizetype n = text.size();
  // One byte a character at most: a surrogate pair gives one byte for its two.
  QByteArray bytes(n, Qt::Uninitialized);
  if (n == 0) return bytes;
  const char16_t* in = text.utf16();
  char* out = bytes.data();
  qsizetype count = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = in[i];
    if (c < 0x100) {
      out[count++] = kByteOfLatin1[c];
    } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
      ++i;
      out[count++] = '?';
    } else {
      out[count++] = byteFor(c);
    }
  }
  bytes.truncate(count);
  return bytes;
}

// The next CR and the next LF are each searched for once, not character by character.
QStringList decodeLines(QByteArrayView bytes) {
  const QString text = decode(bytes);
  QStringList lines;
  qsizetype start = 0;
  qsizetype cr = text.indexOf(u'\r'), lf = text.indexOf(u'\n');
  while (cr >= 0 || lf >= 0) {
    const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
    lines.append(text.mid(start, end - start));
    start = end + (end == cr && lf == end + 1 ? 2 : 1);
    if (cr >= 0 && cr < start) cr = text.indexOf(u'\r', start);
    if (lf >= 0 && lf < start) lf = text.indexOf(u'\n', start);
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

}  // namespace win1252
