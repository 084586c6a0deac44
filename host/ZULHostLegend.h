#pragma once
/// \file
/// What each icon of the save panel's table means: the legend a newcomer
/// reads before the table.

#include <iosfwd>

/// Prints, column by column, each icon identifier the reference host's
/// table can show and what it means: the status sentences of the frame's
/// tooltip catalog for the Status column, the host's catalog
/// "ZULHostSavePanel" for the others. An identifier without a text in its
/// catalog is printed with "(no text in the catalog)".
void ZULHostPrintLegend(std::ostream &out);
