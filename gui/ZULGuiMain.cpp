#include "ZULGuiMain.h"

#include "ZULGuiWindow.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostVisibleText.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressDialog>

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

std::unique_ptr<ZULHostSaveScope>
ZULGuiLoadScope(const std::string &path, std::string &error,
                const std::function<void(QProgressDialog &)> &watch) {
  std::error_code ec;
  const std::uintmax_t size =
      std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  const QString name = QString::fromStdString(ZULHostVisibleText(path));
  QProgressDialog dialog(QObject::tr("Reading %1").arg(name), QObject::tr("Cancel"), 0, 0);
  dialog.setObjectName("LoadProgress");
  dialog.setWindowTitle(QObject::tr("Save"));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(500);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  // The bar counts per mille of the file when its size is known; a pipe
  // shows a busy bar.
  constexpr int Steps = 1000;
  if (size > 0 && !ec)
    dialog.setRange(0, Steps);
  auto progress = [&](std::size_t bytes, int objects) {
    if (dialog.maximum() > 0)
      dialog.setValue(static_cast<int>(std::min<std::uintmax_t>(bytes, size) * Steps / size));
    else
      dialog.setValue(0);
    dialog.setLabelText(QObject::tr("Reading %1: %2 %3 read")
                            .arg(name, QString::number(objects),
                                 objects == 1 ? QObject::tr("object") : QObject::tr("objects")));
    QCoreApplication::processEvents();
    if (watch)
      watch(dialog);
    return !dialog.wasCanceled();
  };
  return ZULHostSaveScope::LoadFile(path, error, progress);
}

int ZULGuiRun(const std::string *scopeFile, bool tiles, const std::string &screenshot,
              const std::function<int(ZULHostSavePanel &)> &runScript, std::string &error) {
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

  std::unique_ptr<ZULHostSaveScope> scope =
      scopeFile ? ZULGuiLoadScope(*scopeFile, error)
                : ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error);
  if (!scope)
    return 2;
  ZULHostSavePanel panel(*scope, tiles);
  ZULGuiWindow window(panel);
  const int result = runScript(panel);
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
