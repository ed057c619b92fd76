// Snapshot tool: starts the game offscreen and saves every page of the main window, in
// both languages, as PNG files for review and for the README.
//   rolvex_snapshot OUTDIR [inifilename=FILE]
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>

#include "app/AppMain.h"
#include "app/MainU.h"
#include "app/TogDlgU.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace {

const char* const kPageNames[] = {"", "game", "start", "help", "bagage", "toyrail", "blok", "bane", "gods"};
const char* const kPanelNames[] = {"pause", "abort", "message", "highscore", "toymenu", "question"};

bool save(QWidget* w, const QString& path) {
  const bool ok = w->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 2) {
    std::fputs("usage: rolvex_snapshot OUTDIR [inifilename=FILE]\n", stderr);
    return 2;
  }
  QApplication qapp(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  ui::installQtPorts();
  app::createForms();
  auto& main = static_cast<MainU::TForm1&>(*ui::Application::instance().mainForm());
  main.show();
  QApplication::processEvents();
  bool ok = true;
  for (const char* lang : {"dk", "uk"}) {
    main.get<ui::CheckBox>(lang == std::string("dk") ? "DKRB" : "UKRB").setChecked(true);
    main.DKRBClick();
    for (int n = 1; n <= 8; ++n) {
      main.showPage(n);
      QApplication::processEvents();
      ok &= save(main.widget(), QStringLiteral("%1/%2-%3.png").arg(out, QLatin1String(kPageNames[n]), QLatin1String(lang)));
    }
    // The dialog window's panels, arranged as for a modal run but shown without one.
    auto& dlg = static_cast<TogDlgU::TTogDlg&>(*ui::Application::instance().find(QStringLiteral("TogDlg")));
    for (int kind = 0; kind < 6; ++kind) {
      dlg.ArrangePanel(kind);
      dlg.widget()->show();
      QApplication::processEvents();
      ok &= save(dlg.widget(), QStringLiteral("%1/panel-%2-%3.png").arg(out, QLatin1String(kPanelNames[kind]), QLatin1String(lang)));
      dlg.widget()->hide();
    }
  }
  main.get<ui::CheckBox>("DKRB").setChecked(true);
  main.DKRBClick();
  ui::Application::instance().destroyForms();
  return ok ? 0 : 1;
}
