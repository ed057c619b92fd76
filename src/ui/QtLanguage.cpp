// Qt's own texts in the game's language: the translation Qt ships for its dialogs, loaded
// the first time a dialog needs it and switched with the game's language.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "ui/Ports.h"

namespace ui {

namespace {

struct QtLanguage {
  QString wanted = QStringLiteral("en");  // Qt's texts are English without a translation
  QString installed = QStringLiteral("en");
  std::unique_ptr<QTranslator> translator;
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
  if (s.translator) {
    QCoreApplication::removeTranslator(s.translator.get());
    s.translator.reset();
  }
  s.installed = s.wanted;
  if (s.wanted == QLatin1String("en")) return true;
  auto translator = std::make_unique<QTranslator>();
  // qt_<code> gathers the translations of every Qt module the game uses (qtbase).
  if (!translator->load(QStringLiteral("qt_") + s.wanted, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  s.translator = std::move(translator);
  return true;
}

}  // namespace ui
