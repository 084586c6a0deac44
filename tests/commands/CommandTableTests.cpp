// The command table: the one place that names each command. The toolbar,
// the menu and the availability trust it to name every entry once and
// every widget once.

#include "ZULPLMListFrameCommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CommandTable, shouldNameEachEntryButtonItemAndHeaderOnce) {
  std::set<int> entries;
  std::set<std::string> names;
  const auto unique = [&names](const char *name, const std::string &desc) {
    if (name) {
      EXPECT_TRUE(names.insert(name).second) << desc << ": " << name << " named twice";
    }
  };
  for (const ZULPLMListFrameCommand &command : ZULPLMListFrameCommandTable::Rows()) {
    const std::string desc = command.ItemName     ? command.ItemName
                             : command.ButtonName ? command.ButtonName
                                                  : "a command";
    if (command.Entry != ZULPLMEntryNone) {
      EXPECT_TRUE(entries.insert(command.Entry).second) << desc << ": entry twice";
      EXPECT_EQ(ZULPLMListFrameCommandTable::OfEntry(command.Entry), &command) << desc;
    }
    unique(command.ItemName, desc);
    unique(command.ButtonName, desc);
    unique(command.HeaderName, desc);
    unique(command.SeparatorBefore, desc);
    unique(command.SeparatorAfter, desc);
    if (command.Button == ZULPLMButtonMaker::Frame) {
      EXPECT_TRUE(command.ButtonName && command.ButtonIcon && command.Run) << desc;
    }
    // A button of an entry sits in that entry's slot, which the
    // availability greys; only the filter's own slot lies beyond them.
    if (command.Button != ZULPLMButtonMaker::None && command.Entry != ZULPLMEntryNone) {
      EXPECT_EQ(command.ButtonSlot, command.Entry) << desc;
    }
    if (command.Menu != ZULPLMMenuCondition::Never) {
      EXPECT_TRUE(command.ItemName && command.DefaultTitle && command.Run) << desc;
    }
    // A command header greys by its entry.
    if (command.HeaderName) {
      EXPECT_NE(command.Entry, ZULPLMEntryNone) << desc;
    }
  }
  // Every entry of the availability but the unused 15 has its command.
  for (int entry = 0; entry < ZULPLMListFrm::AvailabilityCount; ++entry)
    EXPECT_EQ(entries.count(entry), entry == 15 ? 0u : 1u) << "entry " << entry;
  EXPECT_EQ(ZULPLMListFrameCommandTable::OfEntry(15), nullptr);
  EXPECT_EQ(ZULPLMListFrameCommandTable::OfEntry(ZULPLMListFrm::AvailabilityCount), nullptr);
}

} // namespace
