/*
 * Prints a fixed table of icon identifiers, grouped by list column, with the meaning the message
 * catalogs give each one. The static table drives the output: the print function walks it in
 * order, so groups and icons appear as they are written there. Catalog texts go through
 * ZULHostVisibleText on their way to the stream, while identifiers are written as they stand.
 */
#include "ZULHostLegend.h"

#include "ZULHostVisibleText.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameVocabulary.h"

#include <initializer_list>
#include <ostream>
#include <string>

namespace {

constexpr const char *HostCatalog = "ZULHostSavePanel";

struct LegendColumn {
  const char *Column; ///< the column identifier, whose title heads the group
  // Where the icons' texts are looked up; the column's title comes from ZULPLMListFrmCatalog
  // whatever this says.
  const char *Catalog;
  // Does not own its array. The entries of Legend are brace-initialised at namespace scope, so
  // theirs lasts for the whole program; a copy of a local LegendColumn could outlive its icons.
  std::initializer_list<const char *> Icons;
};

// The status icons the host chooses from an object's state, and its marks.
// Variants ending in "2" read as their base name and are not listed apart.
const LegendColumn Legend[] = {
    {"Severity",
     ZULPLMListFrmCatalog,
     {"I_WEDUnchanged",
      "I_WEDNew",
      "I_WEDModified",
      "I_WEDDeleted",
      "I_WEDUnchangedWithNewChild",
      "I_WEDUnchangedWithModifiedChild",
      "I_WEDUnchangedWithDeletedChild",
      "I_WEDUnchangedWithNewModifiedChild",
      "I_WEDUnchangedWithNewDeletedChild",
      "I_WEDUnchangedWithModifiedDeletedChild",
      "I_WEDUnchangedWithNewModifiedDeletedChild",
      "I_WEDUnchangedWithModifiedExcludedChild",
      "I_WEDUnchangedWithDeletedExcludedChild",
      "I_WEDUnchangedWithModifiedExcludedDeletedChild",
      "I_WEDNewWithModifiedChild",
      "I_WEDNewWithExcludedChild",
      "I_WEDNewWithExcludedModifiedChild",
      "I_WEDModifiedWithNewChild",
      "I_WEDModifiedWithDeletedChild",
      "I_WEDModifiedWithNewDeletedChild",
      "I_WEDModifiedWithExcludedChild",
      "I_WEDModifiedWithExcludedNewChild",
      "I_WEDModifiedWithExcludedDeletedChild",
      "I_WEDModifiedWithExcludedDeletedNewChild",
      "I_RMVWarning"}},
    {"Modification", HostCatalog, {"I_ModifyObj", "I_WEDExcludedObj", "I_WEDAutoExcludedObj"}},
    {"Lock", HostCatalog, {"I_PEDLockedByMe", "I_PEDLockedByOther", "I_RMVEmpty"}},
    {"Name",
     HostCatalog,
     {"I_Product", "I_Part", "I_Instance", "I_Representation", "I_RepInstance", "I_Port",
      "I_Connection"}},
    {"Version", HostCatalog, {"I_WEDPLMCopy", "I_WEDPLMEvolution"}},
    {"MinorVersion", HostCatalog, {"I_Evolution"}},
};

// The empty default lets the caller tell that a key has no text; an entry that is itself empty
// looks the same.
std::string text(const char *catalog, const char *key) {
  return ZULMsgCatalog::BuildMessage(catalog, key, nullptr, 0, ZULUnicodeString()).Str();
}

} // namespace

void ZULHostPrintLegend(std::ostream &out) {
  for (const LegendColumn &column : Legend) {
    // The identifier is the default here, so a column without a title is headed by its own name,
    // as in "Lock (Lock):".
    const std::string title =
        ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, column.Column, nullptr, 0,
                                    ZULUnicodeString(column.Column))
            .Str();
    out << ZULHostVisibleText(title) << " (" << column.Column << "):\n";
    for (const char *icon : column.Icons) {
      const std::string meaning = text(column.Catalog, icon);
      // Emptiness is tested on the raw catalog text, before ZULHostVisibleText is applied.
      out << "  " << icon << ": "
          << (meaning.empty() ? std::string("(no text in the catalog)")
                              : ZULHostVisibleText(meaning))
          << '\n';
    }
  }
}
