#include "ZULGuiMain.h"

#include "ZULGuiWindow.h"
#include "ZULHostSavePanel.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <memory>

namespace {

QtMessageHandler qtHandler = nullptr;

/// Qt's off-screen platform says that it cannot do what a window on screen
/// does (raise, size hints) and that no runtime directory is set: none of
/// it matters to a picture, and a run that went well prints nothing on
/// standard error. Every other message goes on to Qt's own handler.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type <= QtWarningMsg &&
      (message.startsWith("This plugin does not support") || message.contains("XDG_RUNTIME_DIR")))
    return;
  if (qtHandler)
    qtHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int ZULGuiRun(ZULHostSavePanel &panel, const std::string &screenshot,
              const std::function<int()> &runScript, std::string &error) {
  const bool offscreen = !screenshot.empty();
  if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (offscreen)
    qtHandler = qInstallMessageHandler(quietOffscreen);
  // Without a display Qt would stop the program with its own message.
  if (!offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    error = "--gui: no display to open the window on (set DISPLAY, or use --screenshot FILE.png)";
    return 2;
  }
  static int argc = 1;
  static char name[] = "save-panel";
  static char *argv[] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance())
    app = std::make_unique<QApplication>(argc, argv);

  ZULGuiWindow window(panel);
  const int result = runScript();
  if (result != 0)
    return result;
  window.Sync();
  if (offscreen) {
    window.show();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    if (!image.save(QString::fromStdString(screenshot), "PNG")) {
      error = screenshot + ": cannot be written";
      return 1;
    }
    return 0;
  }
  window.show();
  return QApplication::exec();
}
