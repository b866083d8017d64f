#include "display/announce/Speaker.h"
#include "display/frmAlarm.h"
#include "login/frmLogin.h"
#include "settings/frmSetting.h"
#include "startup/StartUp.h"
#include "platform/ProgramEnd.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/ProgramApplication.h"

int main(int argc, char** argv) {
  // One layout pixel is one screen pixel: window sizes are given in pixels and twips.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  ProgramApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessaro"));
  // The program ends when its last window is unloaded, which the window registry tracks.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutions();

  SetLoginWindowOpener(OpenLoginWindowAtStart);
  SetCallDisplayOpener(ShowCallDisplay);
  SetSettingsWindowOpener(OpenSettingsWindow);
  Main();
  // Start-up that ended early (second copy, an error) leaves no window: nothing to wait for.
  if (LoadedFormCount() == 0) return 0;
  // The real chime and voice; the speech engine takes over a second to start (on a thread of
  // its own), so it starts now and is ready by the first announcement.
  UseSystemSound();
  QApplication::exec();
  // The last window has been unloaded. Everything the program keeps is written at each change,
  // so it ends here at once, as its close button does: no waiting for a speech engine that is
  // still starting, which would hold the single-copy lock for seconds after the window went.
  EndProgramNow();
  return 0;
}
