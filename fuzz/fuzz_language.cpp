// libFuzzer target: the language file parser, its lookups, lists and message templates,
// fed any bytes. No windows: the parser alone runs thousands of inputs a second.
#include <QByteArrayView>
#include <QSet>
#include <QStringView>
#include <cstdint>
#include <cstdlib>

#include "settings/Win1252.h"
#include "texts/Language.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // Every byte has a character and back: a file read and written again stays the same.
  check(win1252::encode(win1252::decode(bytes)) == bytes);

  const language::LanguageTable table = language::ParseLanguageFile(bytes);
  // The lookups below depend on the table and the key alone: a key met again on a later
  // line gives the very same answers, so each key is looked up once.
  QSet<QStringView> keys;
  for (const QString& line : table) {
    check(!line.contains(u'\r') && !line.contains(u'\n'));
    // Look up each line's own key the way the windows do, by form and component.
    const qsizetype bar = line.indexOf(u'|');
    const qsizetype dot = line.indexOf(u'.');
    if (bar < 0 || dot < 0 || dot > bar) continue;
    const QStringView key = QStringView(line).left(bar);
    if (keys.contains(key)) continue;
    keys.insert(key);
    const QString form = line.left(dot);
    const QString component = line.mid(dot + 1, bar - dot - 1);
    const auto text = language::FindLanguageText(table, form, component);
    // The line itself carries the key, so an earlier line or this one answers.
    check(text.has_value());
    language::FindLanguageHint(table, form, component);
    const language::ComboList list = language::SplitComboList(*text);
    for (const QString& item : list.items) check(!item.isEmpty() && !item.contains(u'|'));
    QString message = *text;
    for (const char* mark : {"#1", "#2", "#3"})
      message = language::FillTemplate(message, QString::fromLatin1(mark), 12345, mark[1] == '1');
    language::FillTemplate(*text, QString(), form);
  }
  return 0;
}
