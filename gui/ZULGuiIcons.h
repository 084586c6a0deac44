#pragma once
/// \file
/// The glyphs of the window: one SVG per icon name that a row, a tile, a
/// button or a menu item can show, compiled in as resources.

#include <QIcon>
#include <QString>

namespace ZULGuiIcons {
/// The icon drawn for `name`. An empty name answers a null icon (the cell
/// shows none); a name without a glyph of its own answers the neutral mark,
/// so that a new icon name is never a blank or a crash. Icons are made once
/// per name and kept.
QIcon Icon(const QString &name);
/// Whether `name` has a glyph of its own.
bool HasGlyph(const QString &name);
} // namespace ZULGuiIcons
