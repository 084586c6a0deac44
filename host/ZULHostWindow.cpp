#include "ZULHostWindow.h"

#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiSavePanel.h"
#include "ZULGuiTileModel.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULHostVisibleText.h"
#include "ZULPLMListFrameSelectionRecord.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULSysPreferenceRepository.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string_view>

namespace {

/// The number of objects the command's selection record may designate.
int objectCount(ZULHostSaveCommand &command) {
  ZULListPtrZULIPLMListFrameObject *objects = nullptr;
  command.GetListe(objects);
  return objects ? objects->Size() : 0;
}

bool offscreenRun = false;

/// Qt's messages in the program's voice: one line that starts with
/// "save-panel: ", what a terminal would act on made visible. Qt's
/// off-screen platform says that it cannot do what a window on screen
/// does (raise, size hints) and that no runtime directory is set: none of
/// it matters to a picture, and a run that went well prints nothing on
/// standard error. A fatal message (no platform plugin can start) ends the
/// program as bad input, not with a core dump.
void programsVoice(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (offscreenRun && type <= QtWarningMsg &&
      (message.startsWith("This plugin does not support") || message.contains("XDG_RUNTIME_DIR")))
    return;
  std::string line = message.simplified().toStdString();
  if (context.category && std::string_view(context.category) != "default")
    line = std::string(context.category) + ": " + line;
  std::fprintf(stderr, "save-panel: %s\n", ZULHostVisibleText(line).c_str());
  if (type == QtFatalMsg) {
    std::fflush(stderr);
    std::_Exit(2);
  }
}

std::string nameOf(ZULIPLMListFrameObject *object) {
  const ZULUnicodeString *name = object ? object->GetName() : nullptr;
  return name ? name->Str() : std::string();
}

/// A row number as a script writes it (from 1), for a list of `rows`.
bool rowArgument(const std::vector<std::string> &w, int rows, int &row, std::string &fault) {
  if (w.size() != 2) {
    fault = "usage: " + w[0] + " ROW";
    return false;
  }
  char *end = nullptr;
  const long value = std::strtol(w[1].c_str(), &end, 10);
  if (w[1].empty() || *end != '\0' || value < 1 || value > rows) {
    fault = "no row " + ZULHostQuoted(w[1]) + " (the list has " + std::to_string(rows) +
            (rows == 1 ? " row)" : " rows)");
    return false;
  }
  row = static_cast<int>(value) - 1;
  return true;
}

/// One key as Qt writes it: the name of a key sequence ("PgUp") or of
/// Qt's key enum ("Page_Up", "PageUp", "Key_PageUp"), so that a name read
/// in Qt's documentation or printed by Qt works as well as one printed by
/// QKeySequence::toString.
Qt::Key keyNamed(const QString &name) {
  const QKeySequence sequence = QKeySequence::fromString(name);
  if (sequence.count() == 1 && sequence[0].keyboardModifiers() == Qt::NoModifier &&
      sequence[0].key() != Qt::Key_unknown)
    return sequence[0].key();
  // The enum's names, compared without their "Key_" and their underscores
  // and regardless of case: "Page_Up" is how X11 and many users spell it.
  auto plain = [](QString text) {
    text = text.toLower();
    if (text.startsWith(QLatin1String("key_")))
      text.remove(0, 4);
    return text.remove(QLatin1Char('_'));
  };
  static const QHash<QString, Qt::Key> names = [&] {
    QHash<QString, Qt::Key> byName;
    const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
    for (int k = 0; k < keys.keyCount(); ++k)
      byName.insert(plain(QString::fromLatin1(keys.key(k))), static_cast<Qt::Key>(keys.value(k)));
    return byName;
  }();
  const QString wanted = plain(name);
  return wanted.isEmpty() ? Qt::Key_unknown : names.value(wanted, Qt::Key_unknown);
}

/// Keys as a script writes them: combinations apart with commas ("Down,
/// Down"), each modifiers and a key joined with "+" ("Ctrl+Shift+Page_Up").
bool parseKeys(const QString &text, std::vector<QKeyCombination> &keys) {
  // Qt's own parser first, for every sequence it reads whole.
  const QKeySequence sequence = QKeySequence::fromString(text);
  bool whole = !sequence.isEmpty();
  for (int k = 0; whole && k < sequence.count(); ++k)
    whole = sequence[k].key() != Qt::Key_unknown;
  if (whole) {
    for (int k = 0; k < sequence.count(); ++k)
      keys.push_back(sequence[k]);
    return true;
  }
  for (const QString &combination : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QStringList parts = combination.trimmed().split(QLatin1Char('+'));
    // "Ctrl++" ends with the plus key.
    if (parts.size() > 1 && parts.last().isEmpty() && parts[parts.size() - 2].isEmpty()) {
      parts.removeLast();
      parts.last() = QStringLiteral("+");
    }
    Qt::KeyboardModifiers modifiers;
    for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
      const QString m = parts[k].trimmed().toLower();
      if (m == "shift")
        modifiers |= Qt::ShiftModifier;
      else if (m == "ctrl" || m == "control")
        modifiers |= Qt::ControlModifier;
      else if (m == "alt")
        modifiers |= Qt::AltModifier;
      else if (m == "meta")
        modifiers |= Qt::MetaModifier;
      else
        return false;
    }
    const Qt::Key key = keyNamed(parts.last().trimmed());
    if (key == Qt::Key_unknown)
      return false;
    keys.emplace_back(modifiers, key);
  }
  return !keys.empty();
}

/// The text a keyboard gives with `key`: a printable ASCII character when
/// no Ctrl, Alt or Meta is held (a letter in capitals with Shift), else none.
QString textOf(QKeyCombination key) {
  const int code = key.key();
  if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return {};
  if (code >= Qt::Key_A && code <= Qt::Key_Z)
    return QString(
        QChar(code - Qt::Key_A + ((key.keyboardModifiers() & Qt::ShiftModifier) ? 'A' : 'a')));
  if (code > Qt::Key_Space && code <= Qt::Key_AsciiTilde)
    return QString(QChar(code));
  return code == Qt::Key_Space ? QStringLiteral(" ") : QString();
}

/// Lets the window handle what the gesture queued (a dialog's answer, a
/// repaint), as the event loop does between two user gestures.
void settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

/// Presses and releases `key` where the keyboard is, as on screen: the open
/// dialog or menu, else the list (or the tiles).
void sendKey(ZULGuiSavePanel &window, QKeyCombination key, const QString &text) {
  ZULGuiListWidget *list = window.List();
  QWidget *target = window.OpenDialog() ? static_cast<QWidget *>(window.OpenDialog())
                    : window.ContextMenu() && window.ContextMenu()->isVisible()
                        ? static_cast<QWidget *>(window.ContextMenu())
                    : list ? static_cast<QWidget *>(list)
                           : static_cast<QWidget *>(&window);
  if (QWidget *focus = target->focusWidget(); focus && target != list)
    target = focus;
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
  QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  settle();
}

/// A left click on `index` of `view`, as the user makes it with the
/// modifiers the script command names ("click", "ctrl-click",
/// "shift-click"). A view disabled behind a modal dialog takes no click.
void clickItem(QAbstractItemView *view, const QModelIndex &index, const std::string &command) {
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  const Qt::KeyboardModifiers mods = command == "ctrl-click"    ? Qt::ControlModifier
                                     : command == "shift-click" ? Qt::ShiftModifier
                                                                : Qt::NoModifier;
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, mods);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::NoButton, mods);
  if (view->isEnabled()) {
    QApplication::sendEvent(view->viewport(), &press);
    QApplication::sendEvent(view->viewport(), &release);
  }
  settle();
}

} // namespace

std::unique_ptr<ZULHostSaveScope>
ZULHostWindowLoadScope(const std::string &path, std::string &error,
                       const std::function<void(QProgressDialog &)> &watch) {
  std::error_code ec;
  const std::uintmax_t size =
      std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  const QString name = QString::fromStdString(ZULHostVisibleText(path));
  QProgressDialog dialog(QObject::tr("Reading %1").arg(name), QObject::tr("Cancel"), 0, 0);
  dialog.setObjectName("LoadProgress");
  dialog.setWindowTitle(QObject::tr("Reading the save scope"));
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

ZULGuiPanelParts ZULHostWindowParts(ZULHostSavePanel &panel, const std::string &saveRequest) {
  ZULHostSaveCommand &command = panel.Command();
  ZULGuiPanelParts parts;
  parts.Frame = &command;
  parts.Toolbar = command.GetToolbar();
  parts.Tiles = panel.GetTiles();
  parts.Immersive = panel.GetImmersivePanel();
  if (!panel.IsTiles()) {
    // From the selection record: a gesture costs what is selected, not
    // the length of the list.
    parts.SelectedRows = [&command] {
      std::vector<int> rows;
      const ZULRawCollint &record = command.GetSelectedRows();
      const ZULPLMListFrameSelectionRecord entries(command.GetRowObjects(), objectCount(command));
      ZULPLMListFrameViewModel *model = command.GetModel();
      if (!model)
        return rows;
      rows.reserve(static_cast<size_t>(record.Size()));
      for (int k = 1; k <= record.Size(); ++k) {
        const int index = entries.ObjectOfRow(record[k]);
        const ZULPLMDisplayRow row = index ? model->GetRowOfObjectIndex(index) : ZULPLMDisplayRow();
        if (row)
          rows.push_back(static_cast<int>(row.Offset()));
      }
      return rows;
    };
  }
  parts.ZoomState = [&command](int row) {
    ZULPLMListFrameViewModel *model = command.GetModel();
    const int index = model ? model->GetObjectIndexOfRow(ZULPLMDisplayRow::AtOffset(row)) : 0;
    ZULListPtrZULIPLMListFrameObject *objects = nullptr;
    command.GetListe(objects);
    ZULIPLMListFrameObject *object =
        objects && index >= 1 && index <= objects->Size() ? (*objects)[index] : nullptr;
    if (!object || !object->HasAggregatedChildren())
      return -1;
    return command.IsZoomedInto(index) ? 1 : 0;
  };
  parts.HiddenSelected = [&command] {
    int hidden = 0;
    const ZULRawCollint &record = command.GetSelectedRows();
    const ZULPLMListFrameSelectionRecord entries(command.GetRowObjects(), objectCount(command));
    for (int k = 1; k <= record.Size(); ++k)
      hidden += entries.ObjectOf(record[k]) != 0 && !entries.HasRow(record[k]);
    return hidden;
  };
  parts.ObjectCount = [&command] { return command.GetStatistics().Counted; };
  parts.FilterOn = [] {
    return (ZULHostSaveCommand::StoredFilterMask() & ZULHostFilterAll) != ZULHostFilterAll;
  };
  parts.HasStoredWidths = [] {
    ZULSysPreferenceRepository *repository = ZULSysPreferenceRepository::GetPreferenceRepository(
        ZULHostSaveCommand::PreferenceRepository);
    ZULString widths;
    return repository && repository->ReadPreference("WidthColumn", &widths) == 0 &&
           !widths.Str().empty();
  };
  parts.SelectAll = [&panel] { panel.SelectAll(); };
  parts.PendingExclusion = [&command](size_t few, ZULGuiExclusionPreview &preview) {
    const ZULHostSaveCommand::ScopeChange change = command.PreviewExclusion();
    preview.RootCount = change.Roots.size();
    preview.CarriedCount = change.Carried.size();
    for (size_t k = 0; k < change.Roots.size() && k < few; ++k)
      preview.Roots.push_back(nameOf(change.Roots[k]));
    for (size_t k = 0; k < change.Carried.size() && k < few; ++k)
      preview.Carried.push_back(nameOf(change.Carried[k]));
  };
  // The widget has called the frame's OnOK: the host writes its request.
  parts.Save = [&panel, saveRequest](std::string &error) {
    return panel.WriteSaveRequest(saveRequest, error);
  };
  return parts;
}

ZULHostScriptExtension ZULHostWindowScript(ZULGuiSavePanel &window, ZULHostSavePanel &panel,
                                           const std::string &saveRequest) {
  return [&window, &panel, saveRequest](const std::vector<std::string> &w, std::ostream &out,
                                        std::string &fault, bool &outputFault) {
    const std::string &command = w[0];
    ZULGuiListWidget *list = window.List();
    if (command == "save" || command == "cancel-panel") {
      // The window's buttons, so that the window closes as on screen.
      if (w.size() != 1) {
        fault = command + " takes no argument";
        return true;
      }
      if (window.IsFinished()) {
        fault =
            "the panel is closed: " + ZULHostQuoted(command) + " comes after save or cancel-panel";
        return true;
      }
      if (command == "cancel-panel") {
        window.PressCancel();
        out << "cancelled: no save request\n";
      } else if (!window.PressSave()) {
        // The request could not be written: the text program's fault, and
        // its exit code.
        outputFault = true;
        fault = window.findChild<QLabel *>("SaveError")->text().toStdString();
      } else if (!saveRequest.empty()) {
        out << "saved: the save request is in " << ZULHostVisibleText(saveRequest) << '\n';
      }
      settle();
      return true;
    }
    if (command == "window") {
      if (w.size() != 1) {
        fault = "window takes no argument";
        return true;
      }
      // The script's own commands change the panel without the window, as
      // a host's program may: it is told to read the tree again first.
      window.Sync();
      out << window.StateText().toStdString();
      return true;
    }
    if (command == "key") {
      if (w.size() != 2) {
        fault =
            "usage: key KEYS (as Qt names them: Down, Shift+Down, Ctrl+A, Menu, Return, Page_Up)";
        return true;
      }
      std::vector<QKeyCombination> keys;
      if (!parseKeys(QString::fromStdString(w[1]), keys)) {
        fault = "unknown key " + ZULHostQuoted(w[1]);
        return true;
      }
      for (const QKeyCombination &key : keys)
        sendKey(window, key, textOf(key));
      return true;
    }
    if (command == "type") {
      if (w.size() < 2) {
        fault = "usage: type TEXT (letters as typed, the list's type-ahead)";
        return true;
      }
      std::string typed = w[1];
      for (size_t k = 2; k < w.size(); ++k)
        typed += ' ' + w[k];
      for (const QChar c : QString::fromStdString(typed)) {
        const char16_t code = c.toUpper().unicode();
        const Qt::Key key =
            code >= 0x20 && code < 0x7f ? static_cast<Qt::Key>(code) : Qt::Key_unknown;
        sendKey(window, QKeyCombination(c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, key),
                QString(c));
      }
      return true;
    }
    if ((command == "click" || command == "ctrl-click" || command == "shift-click") && !list &&
        window.TileView()) {
      // A click on the tile, as the user makes it: the tile becomes the
      // current one too, and a shift-click selects from the window's anchor.
      QListView *view = window.TileView();
      int tile = 0;
      if (!rowArgument(w, window.TileModel()->rowCount(), tile, fault))
        return true;
      clickItem(view, window.TileModel()->index(tile), command);
      return true;
    }
    if (command == "click" || command == "ctrl-click" || command == "shift-click") {
      if (!list)
        return false;
      int row = 0;
      if (!rowArgument(w, window.ListModel()->rowCount(), row, fault))
        return true;
      const int name = std::max(0, window.ListModel()->ColumnOf(ZULPLMColumnName));
      clickItem(list, window.ListModel()->index(row, name), command);
      return true;
    }
    if (command == "menu" && list && !window.OpenDialog() && w.size() == 3) {
      // The headless right click prints the menu as the text program does;
      // then the window opens it as a right click there would, so that what
      // follows (a key, a screenshot) meets the menu the user sees. A bad
      // row and an open dialog are answered by the text program.
      char *end = nullptr;
      const long row = std::strtol(w[1].c_str(), &end, 10);
      if (w[1].empty() || *end != '\0' || row < 1 || row > window.ListModel()->rowCount())
        return false;
      fault = panel.RightClick(static_cast<int>(row), w[2], out);
      if (fault.empty())
        window.OpenMenu(static_cast<int>(row) - 1, window.ListModel()->ColumnOf(ZULString(w[2])));
      settle();
      return true;
    }
    if (command == "press") {
      if (w.size() != 2) {
        fault = "usage: press BUTTON";
        return true;
      }
      const QString name = QString::fromStdString(w[1]);
      QPushButton *foot = name == "SaveButton"     ? window.SaveButton()
                          : name == "CancelButton" ? window.CancelButton()
                                                   : nullptr;
      QAction *action = foot ? nullptr : window.ButtonAction(name);
      if (!foot && !action) {
        fault = "no button " + ZULHostQuoted(w[1]);
        return true;
      }
      if (foot ? foot->isEnabled() : action->isEnabled() && action->isVisible()) {
        if (foot)
          foot->click();
        else
          action->trigger();
      }
      settle();
      return true;
    }
    return false;
  };
}

QImage ZULHostWindowPicture(ZULGuiSavePanel &window) {
  // What the user sees: an open dialog over the middle of the panel, an
  // open menu where it popped up.
  QImage image = window.grab().toImage();
  // The painter places in the window's own units; at a scale factor the
  // picture has more pixels than that.
  const QSize size = image.deviceIndependentSize().toSize();
  QPainter painter(&image);
  if (QDialog *dialog = window.OpenDialog()) {
    // Off screen a window has no frame: a line stands for it.
    const QPixmap shot = dialog->grab();
    const QSize shotSize = shot.deviceIndependentSize().toSize();
    const QRect at((size.width() - shotSize.width()) / 2, (size.height() - shotSize.height()) / 3,
                   shotSize.width(), shotSize.height());
    painter.drawPixmap(at.topLeft(), shot);
    painter.setPen(dialog->palette().color(QPalette::Dark));
    painter.drawRect(at.adjusted(-1, -1, 0, 0));
  }
  if (QMenu *menu = window.ContextMenu(); menu && menu->isVisible()) {
    // The picture is the screen: a menu that would run past its bottom
    // opens upwards from the point, and one past its right edge moves
    // left, as Qt keeps a menu on the screen.
    QRect at(window.mapFromGlobal(menu->pos()), menu->size());
    if (at.bottom() >= size.height())
      at.moveBottom(at.top() - at.height() >= 0 ? at.top() - 1 : size.height() - 1);
    if (at.right() >= size.width())
      at.moveRight(size.width() - 1);
    at.moveTopLeft(QPoint(std::max(0, at.left()), std::max(0, at.top())));
    painter.drawPixmap(at.topLeft(), menu->grab());
  }
  return image;
}

int ZULHostWindowRun(
    const std::string *scopeFile, bool tiles, const std::string &screenshot,
    const std::string &saveRequest,
    const std::function<int(ZULHostSavePanel &, const ZULHostScriptExtension &)> &runScript,
    std::string &error) {
  const bool offscreen = !screenshot.empty();
  if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  offscreenRun = offscreen;
  qInstallMessageHandler(programsVoice);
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
      scopeFile ? ZULHostWindowLoadScope(*scopeFile, error)
                : ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error);
  if (!scope)
    return 2;
  ZULHostSavePanel panel(*scope, tiles);
  ZULGuiSavePanel window(ZULHostWindowParts(panel, saveRequest));
  window.setWindowTitle(
      window.windowTitle() + " - " +
      QString::fromStdString(ZULHostVisibleText(scopeFile ? *scopeFile : "sample scope")));
  // The window's Save and Cancel told the frame: the panel must not again.
  QObject::connect(&window, &ZULGuiSavePanel::Finished, [&panel] { panel.SetClosed(); });
  window.show();
  // The window on screen is the active one: its keyboard focus is drawn,
  // in a picture too.
  window.activateWindow();
  const int result = runScript(panel, ZULHostWindowScript(window, panel, saveRequest));
  if (result != 0)
    return result;
  window.Sync();
  if (offscreen) {
    QApplication::processEvents();
    const QImage image = ZULHostWindowPicture(window);
    if (!image.save(QString::fromStdString(screenshot), "PNG")) {
      error = screenshot + ": cannot be written";
      return 1;
    }
    return 0;
  }
  if (window.IsFinished())
    return 0;
  return QApplication::exec();
}
