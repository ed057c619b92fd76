// Windows-1252 conversion: the explicit 0x80-0x9F block plus Latin-1 for the rest.
#include "settings/Win1252.h"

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

char byteFor(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControlBlock.size(); ++i) {
    if (kHighControlBlock[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

char16_t toUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControlBlock[byte - 0x80];
  return byte;
}

QString decode(QByteArrayView bytes) {
  const qsizetype n = bytes.size();
  QString text(n, Qt::Uninitialized);
  if (n == 0) return text;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (qsizetype i = 0; i < n; ++i) out[i] = toUnicode(in[i]);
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
    const QChar c(in[i]);
    if (c.isHighSurrogate() && i + 1 < n && QChar(in[i + 1]).isLowSurrogate()) {
      ++i;
      out[count++] = '?';
      continue;
    }
    out[count++] = byteFor(c.unicode());
  }
  bytes.truncate(count);
  return bytes;
}

}  // namespace win1252
