/*
 * Starts the desktop window. It parses the arguments, then hands the request to an already running
 * instance if one takes it, and otherwise loads folders, settings and language before building and
 * showing the main form. Folders are set up before the first language is chosen and settings are
 * loaded, and the language file is opened only after settings give LangIndex. Image paths are made
 * absolute while parsing, so they name the same file wherever they end up being read.
 */
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

#include "app/ServeWindow.h"
#include "app/SingleInstance.h"
#include "platform/Folders.h"
#include "scan/UndelvoState.h"
#include "settings/FirstLanguage.h"
#include "settings/LanguageFile.h"
#include "settings/Settings.h"
#include "ui/DialogPrompter.h"
#include "ui/Unit1.h"

using namespace undelvo;

namespace {

struct Arguments {
  bool uninstall = false;
  QStringList images;
  QString error;
};

// Takes a copy so the program name can be dropped. /UNINSTALL matches in any case. A trailing
// "--image" with no value falls through to the error branch, so it is reported as unknown. When
// several arguments are bad, only the last one is named.
Arguments ParseArguments(QStringList args) {
  Arguments a;
  args.removeFirst();
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString arg = args[i].trimmed();
    if (arg.toUpper() == QLatin1String("/UNINSTALL")) {
      a.uninstall = true;
    } else if (arg == QLatin1String("--image") && i + 1 < args.size()) {
      a.images << QFileInfo(args[++i]).absoluteFilePath();
    } else if (arg.startsWith(QLatin1String("--image="))) {
      a.images << QFileInfo(arg.mid(8)).absoluteFilePath();
    } else {
      a.error = QStringLiteral("unknown argument '%1'").arg(arg);
    }
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Undelvo"));
  // The desktop matches the window to its menu entry and icon by this id.
  app.setDesktopFileName(QStringLiteral("com.morrowvane.Undelvo"));
  app.setWindowIcon(QIcon::fromTheme(QStringLiteral("com.morrowvane.Undelvo")));
  const Arguments args = ParseArguments(QApplication::arguments());
  if (!args.error.isEmpty()) {
    // Bad arguments end the start with status 2 before anything is sent or opened.
    std::fprintf(stderr, "undelvo: %s\nusage: undelvo [--image FILE]... [/UNINSTALL]\n", qPrintable(args.error));
    return 2;
  }
  // A running window takes the request; this start ends.
  if (args.uninstall) {
    // The status is 0 whether or not a running instance took the request.
    app::SingleInstance::Send(app::SingleInstance::UninstallRequest());
    return 0;
  }
  // True means a running instance accepted the images, so this process exits without a window of
  // its own.
  if (app::SingleInstance::Send(app::SingleInstance::RestoreRequest(args.images))) return 0;

  app::SingleInstance instance;
  instance.Listen();

  UndelvoState state;
  Settings& config = state.Program.Config;
  // Order matters: folders come first, because the language choice and the settings load read from
  // them.
  InitFolders(config);
  ChooseFirstLanguage(config, state.Program.Registry);
  LoadSettings(config, state.Program.Registry);
  OpenLanguageFile(state.Program.Lang, config.LangIndex, config.DataDir);
  ui::DialogPrompter prompter(state.Program.Lang);
  ui::UiContext ctx{state, prompter};

  DriveTableOptions drives;
  drives.settingsFolder = SettingsFolder();
  // encodeName turns the path into the local file name encoding that the drive table opens.
  for (const QString& image : args.images) drives.images.push_back(QFile::encodeName(image).toStdString());
  ui::TForm1 window(ctx, drives);
  // An image that cannot be read is named on the terminal; the window lists the rest.
  for (const QString& error : state.Program.Drives.errors) std::fprintf(stderr, "undelvo: %s\n", qPrintable(error));
  app::ServeWindow(instance, window, state.Run);
  window.show();
  return app.exec();
}
