#pragma once
/// \file
/// Texts from files (the save scope, the catalogs, the settings) made safe
/// to show in the window. Qt reads a text that looks like markup as rich
/// text in a tooltip and '&' as a shortcut mark in a menu or a button; a
/// bidirectional control reorders what follows it. None of that may come
/// from a file: what the user reads is the file's characters.

#include <QString>

#include <string>

namespace ZULGuiText {
/// `utf8` with every control character written as the terminal table writes
/// it ("\x1b", "\u202e"): C0 and C1 controls, the line and paragraph
/// separators and the bidirectional controls (embeddings, overrides,
/// isolates and marks), so that none of them acts on the line. With
/// `keepLineFeeds` a line feed stays a line break (a tooltip's lines).
QString Shown(const std::string &utf8, bool keepLineFeeds = false);
/// The same for a text already in Qt.
QString Shown(const QString &text, bool keepLineFeeds = false);
/// A tooltip that shows `text` as its characters: Qt shows a tooltip that
/// might be rich text as rich text, so such a text is handed over escaped.
QString ToolTip(const QString &text);
/// A title for a menu item, a check box or a button: '&' doubled, so that
/// Qt shows it instead of taking it as a shortcut mark.
QString Title(const QString &text);
} // namespace ZULGuiText
