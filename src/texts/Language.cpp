// Language files applied to the windows by component kind, and message templates.
#include "texts/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "settings/Win1252.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace language {

namespace {

// The table last applied, for the controls of windows made after it.
LanguageTable& appliedTable() {
  static LanguageTable table;
  return table;
}

QString expandEscapes(QString text) {
  text.replace(QStringLiteral("/n"), QStringLiteral("\r\n"));
  text.replace(QStringLiteral("/t"), QStringLiteral("\t"));
  return text;
}

// The key carries its "|", so "Form1.Label2|" never matches a line of "Form1.Label20".
std::optional<QString> findByKey(const LanguageTable& table, const QString& key) {
  if (const QString* line = table.firstLineStartingWith(key)) return expandEscapes(line->mid(key.size()));
  return std::nullopt;
}

// A drop-down list can only show an entry, so the text shows only when it is one of them.
void applyList(ui::ComboBox& box, const QString& list) {
  const ComboList parsed = SplitComboList(list);
  box.clear();
  for (const QString& item : parsed.items) box.addItem(item);
  box.setText(parsed.text);
}

void applyHint(const LanguageTable& table, ui::Component& c, bool showHints) {
  if (!showHints) return;
  if (auto hint = FindLanguageHint(table, c.form().name(), c.name())) c.setHint(*hint);
}

void applyToComponent(const LanguageTable& table, ui::Component& c) {
  using ui::Kind;
  const QString& form = c.form().name();
  auto text = [&] { return FindLanguageText(table, form, c.name()); };
  switch (c.kind()) {
    case Kind::OpenDialog:
    case Kind::SaveDialog:
    case Kind::Label:
    case Kind::TabSheet:
      if (auto t = text()) c.setCaption(*t);
      break;
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::Button:
    case Kind::SpeedButton:
      if (auto t = text()) c.setCaption(*t);
      applyHint(table, c, c.showHint());
      break;
    case Kind::ComboBox:
      if (auto t = text()) applyList(static_cast<ui::ComboBox&>(c), *t);
      break;
    case Kind::Edit:
    case Kind::Image:
      applyHint(table, c, c.showHint());
      break;
    case Kind::MenuItem:
      if (auto t = text()) c.setCaption(*t);
      // A menu shows hints by its window's setting, not its own.
      applyHint(table, c, c.form().showHint());
      break;
    default:
      break;
  }
}

}  // namespace

LanguageTable::LanguageTable(QStringList lines) : lines_(std::move(lines)) {
  firstLineOfKey_.reserve(lines_.size());
  // From the last line up, so the first line of a key is the one left in the index.
  for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
    const QString& line = lines_.at(i);
    const qsizetype bar = line.indexOf(u'|');
    if (bar >= 0) firstLineOfKey_.insert(QStringView(line).left(bar + 1), i);
  }
}

const QString* LanguageTable::firstLineStartingWith(QStringView key) const {
  // A key whose only "|" is its last character begins exactly the lines whose text up to
  // their first "|" is the key. Any other key is looked for line by line.
  if (key.endsWith(u'|') && key.indexOf(u'|') == key.size() - 1) {
    const auto found = firstLineOfKey_.constFind(key);
    return found == firstLineOfKey_.cend() ? nullptr : &lines_.at(found.value());
  }
  for (const QString& line : lines_)
    if (line.startsWith(key)) return &line;
  return nullptr;
}

LanguageTable ParseLanguageFile(QByteArrayView bytes) { return win1252::decodeLines(bytes); }

ComboList SplitComboList(QString list) {
  // Items are cut out where they stand: the rest of the list is never copied, so a long
  // list costs its length.
  ComboList result;
  const qsizetype first = list.indexOf(u'|');
  result.text = first < 0 ? list : list.left(first);
  if (first < 0) return result;
  for (qsizetype from = first + 1; from < list.size();) {
    const qsizetype bar = list.indexOf(u'|', from);
    const qsizetype end = bar < 0 ? list.size() : bar;
    if (end == from) break;
    result.items.append(list.mid(from, end - from));
    if (bar < 0) break;
    from = bar + 1;
  }
  return result;
}

QString FindLanguageFile(const QString& fileName) {
  QString exeDir;
  if (ui::ports().system) {
    const QString exe = ui::system().executablePath();
    if (!exe.isEmpty()) exeDir = QFileInfo(exe).absolutePath();
  }
  return FindLanguageFile(fileName, exeDir);
}

QString FindLanguageFile(const QString& fileName, const QString& exeDir) {
  if (QFileInfo(fileName).isAbsolute()) return QFileInfo(fileName).isFile() ? fileName : QString();
  QStringList folders;
  if (!exeDir.isEmpty())
    folders << exeDir << QDir::cleanPath(exeDir + QStringLiteral("/../share/rolvex"));
  folders << QDir::currentPath();
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(fileName);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

bool LoadLanguageFile(const QString& fileName) {
  const QString path = FindLanguageFile(fileName);
  if (path.isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const LanguageTable table = ParseLanguageFile(file.readAll());
  file.close();
  ApplyLanguage(table);
  return true;
}

void ApplyLanguage(const LanguageTable& table) {
  auto& app = ui::Application::instance();
  ui::Form* form1 = app.find(QStringLiteral("Form1"));
  if (!form1) form1 = app.mainForm();
  if (!form1) return;
  appliedTable() = table;
  const ui::Font font = form1->font();
  for (const auto& form : app.forms()) {
    form->setFont(font);
    if (auto caption = FindLanguageText(table, form->name(), form->name())) form->setCaption(*caption);
    // Controls made later take the texts then (ApplyLanguageToControls).
    for (const auto& c : form->madeComponents())
      if (c) applyToComponent(table, *c);
  }
}

void ApplyLanguageToControls(const ui::Form& form, std::size_t first, std::size_t last) {
  const LanguageTable& table = appliedTable();
  if (table.lines().isEmpty()) return;
  const auto& made = form.madeComponents();
  for (std::size_t i = first; i < std::min(last, made.size()); ++i)
    if (made[i]) applyToComponent(table, *made[i]);
}

std::optional<QString> FindLanguageText(const LanguageTable& table, const QString& form,
                                        const QString& component) {
  QString key;
  key.reserve(form.size() + component.size() + 2);
  key.append(form).append(u'.').append(component).append(u'|');
  return findByKey(table, key);
}

std::optional<QString> FindLanguageHint(const LanguageTable& table, const QString& form,
                                        const QString& component) {
  QString key;
  key.reserve(form.size() + component.size() + 6);
  key.append(form).append(u'.').append(component).append(QLatin1StringView("hint|"));
  return findByKey(table, key);
}

QString FillTemplate(const QString& templateText, const QString& mark, const QString& value,
                     bool allOccurrences) {
  if (mark.isEmpty()) return templateText;
  QString text = templateText;
  if (allOccurrences) return text.replace(mark, value);
  const qsizetype at = text.indexOf(mark);
  if (at >= 0) text.replace(at, mark.size(), value);
  return text;
}

QString FillTemplate(const QString& templateText, const QString& mark, int value,
                     bool allOccurrences) {
  return FillTemplate(templateText, mark, QString::number(value), allOccurrences);
}

}  // namespace language
