// Qt's own texts in the game's language: the translation Qt ships for its dialogs, loaded
// the first time a dialog needs it and switched with the game's language.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <utility>

#include "ui/Ports.h"

namespace ui {

namespace {

// The few texts of Qt's file dialogs that Qt's own Danish translation misses (their
// context was renamed after it was made): the type column's folder and drive.
class MissingQtTexts : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    (void)disambiguation;
    (void)n;
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const std::pair<const char*, const char*> kDanish[] = {
        {"Folder", "Mappe"}, {"Drive", "Drev"}, {"File", "Fil"}, {"Shortcut", "Genvej"}, {"Unknown", "Ukendt"}};
    for (const auto& [english, danish] : kDanish)
      if (qstrcmp(source, english) == 0) return QString::fromUtf8(danish);
    return {};
  }
};

struct QtLanguage {
  QString wanted = QStringLiteral("en");  // Qt's texts are English without a translation
  QString installed = QStringLiteral("en");
  std::unique_ptr<QTranslator> translator;
  std::unique_ptr<QTranslator> missing;
};

QtLanguage& state() {
  static QtLanguage s;
  return s;
}

}  // namespace

void setQtLanguage(const QString& code) { state().wanted = code; }

bool applyQtLanguage() {
  QtLanguage& s = state();
  if (s.installed == s.wanted) return true;
  for (auto* t : {&s.translator, &s.missing})
    if (*t) {
      QCoreApplication::removeTranslator(t->get());
      t->reset();
    }
  s.installed = s.wanted;
  // The file dialogs' dates and the file types' names (from the system's MIME database)
  // follow the default locale.
  QLocale::setDefault(QLocale(s.wanted == QLatin1String("da") ? QLocale::Danish : QLocale::English,
                              s.wanted == QLatin1String("da") ? QLocale::Denmark : QLocale::UnitedKingdom));
  if (s.wanted == QLatin1String("en")) return true;
  if (s.wanted == QLatin1String("da")) {
    s.missing = std::make_unique<MissingQtTexts>();
    QCoreApplication::installTranslator(s.missing.get());
  }
  auto translator = std::make_unique<QTranslator>();
  // qt_<code> gathers the translations of every Qt module the game uses (qtbase).
  if (!translator->load(QStringLiteral("qt_") + s.wanted, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  s.translator = std::move(translator);
  return true;
}

}  // namespace ui
