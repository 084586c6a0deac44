// A row node's own texts and icon names: what is set reads back exactly,
// getters hand out copies, and icon names are readable from any thread.

#include "ZULFakeScopeObject.h"
#include "ZULPLMListFrameCompactText.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;

// Text is a std::string, so its length counts NUL bytes. The cases with a NUL need the s suffix on
// their literal, because a plain literal would end at the first NUL. Desc goes into the failure
// messages.
struct TextCase {
  const char *Desc;
  std::string Text;
};

// Around the inline limit of seven bytes, and texts a byte-wise store could
// cut or mangle.
const TextCase TextCases[] = {
    {"empty", ""},
    {"one byte", "1"},
    {"seven bytes, the most kept inline", "1234567"},
    {"eight bytes, the fewest kept on the heap", "Standard"},
    {"long", std::string(1000, 'x') + "end"},
    {"NUL inside a short text", "a\0b"s},
    {"NUL inside a long text", "first\0second\0third"s},
    {"only a NUL", "\0"s},
    {"non-ASCII, short", "Müller"},
    {"non-ASCII, long", "設計変更 — révision ≥ 2"},
    {"invalid UTF-8", "\xff\xfe\x80"},
};

// Each text of a node: how to set it and how to read it back.
struct TextMember {
  const char *Name;
  // Plain function pointers are enough because the lambdas in the table capture nothing. Get
  // returns by value, so a test holds its own text and not a reference into the node.
  void (*Set)(ZULPLMListFrameViewNode &, const ZULUnicodeString &);
  ZULUnicodeString (*Get)(const ZULPLMListFrameViewNode &);
};

// The order matters: shouldKeepEachTextApartFromTheOthers changes the entry at index 2, the
// comment, by its position. SetLock also takes a second string, which is left empty because only
// the label is read back here.
const TextMember TextMembers[] = {
    {"severity label",
     [](ZULPLMListFrameViewNode &n, const ZULUnicodeString &t) { n.SetSeverityLabel(t); },
     [](const ZULPLMListFrameViewNode &n) { return n.GetSeverityLabel(); }},
    {"lock label",
     [](ZULPLMListFrameViewNode &n, const ZULUnicodeString &t) { n.SetLock(t, ZULString()); },
     [](const ZULPLMListFrameViewNode &n) { return n.GetLockLabel(); }},
    {"comment", [](ZULPLMListFrameViewNode &n, const ZULUnicodeString &t) { n.SetComment(t); },
     [](const ZULPLMListFrameViewNode &n) { return n.GetComment(); }},
    {"name prefix",
     [](ZULPLMListFrameViewNode &n, const ZULUnicodeString &t) { n.SetNamePrefix(t); },
     [](const ZULPLMListFrameViewNode &n) { return n.GetNamePrefix(); }},
    {"collaborative space",
     [](ZULPLMListFrameViewNode &n, const ZULUnicodeString &t) { n.SetCollabSpace(t); },
     [](const ZULPLMListFrameViewNode &n) { return n.GetCollabSpace(); }},
};

} // namespace

TEST(CompactTextTest, shouldKeepEveryByteAndAllocateOnlyPastSevenBytes) {
  for (const TextCase &c : TextCases) {
    const ZULPLMListFrameCompactText text(c.Text);
    // Comparing std::string objects checks length and bytes, so "a\0b" cut to "a" would fail here.
    EXPECT_EQ(std::string(text.View()), c.Text) << c.Desc;
    EXPECT_EQ(text.empty(), c.Text.empty()) << c.Desc;
    // The limit itself still fits inline: "1234567" has 7 bytes and must not be on the heap, while
    // "Standard" has 8 and must be.
    EXPECT_EQ(text.IsOnHeap(), c.Text.size() > ZULPLMListFrameCompactText::InlineCapacity)
        << c.Desc;

    ZULPLMListFrameCompactText copy(text);
    EXPECT_EQ(std::string(copy.View()), c.Text) << c.Desc << ", copy";
    if (!c.Text.empty()) {
      // Two copies sharing one block would pass the content check, so the addresses are compared
      // as well. The empty text is left out, since it has no bytes whose place could matter.
      EXPECT_NE(copy.View().data(), text.View().data()) << c.Desc << ", a copy has its own bytes";
    }
    ZULPLMListFrameCompactText moved(std::move(copy));
    EXPECT_EQ(std::string(moved.View()), c.Text) << c.Desc << ", moved";
    // A moved-from text must be empty and not just valid. This is stricter than what the standard
    // promises for std::string.
    EXPECT_TRUE(copy.empty()) << c.Desc << ", moved-from"; // NOLINT(bugprone-use-after-move)
  }
}

TEST(CompactTextTest, shouldReplaceAnyTextByAnyOtherIncludingAPartOfItself) {
  // Every pair of cases, so that each of empty, inline and heap is replaced
  // by each of them.
  for (const TextCase &from : TextCases) {
    // The inner loop runs over the same table, so a text is also replaced by an equal one from
    // another object.
    for (const TextCase &to : TextCases) {
      ZULPLMListFrameCompactText text(from.Text);
      text.Assign(to.Text);
      EXPECT_EQ(std::string(text.View()), to.Text) << from.Desc << " -> " << to.Desc;
    }
    ZULPLMListFrameCompactText text(from.Text);
    // The argument points into the bytes being replaced, so Assign must not free or overwrite them
    // before they are copied. "Standard" becomes "dard" and goes from heap to inline, "1234567"
    // becomes "4567" within the inline bytes, and the long text stays on the heap.
    text.Assign(text.View().substr(text.size() / 2));
    EXPECT_EQ(std::string(text.View()), from.Text.substr(from.Text.size() / 2))
        << from.Desc << ", its own second half";
    // The reference names the same object, so the next line has text on both sides. It must keep
    // the half left by Assign.
    const ZULPLMListFrameCompactText &same = text;
    text = same;
    EXPECT_EQ(std::string(text.View()), from.Text.substr(from.Text.size() / 2))
        << from.Desc << ", assigned to itself";
  }
}

TEST(CompactTextTest, shouldViewABorrowedTextInPlaceAndCopyItWhenCopied) {
  for (const TextCase &c : TextCases) {
    // The owner is declared before the text that borrows from it, so it is destroyed after it and
    // the view does not dangle.
    const std::string owner = c.Text;
    // Starting from a heap text makes Borrow give up an existing block; the IsOnHeap check below
    // would fail if the block were kept.
    ZULPLMListFrameCompactText text("an earlier text on the heap");
    text.Borrow(owner);
    EXPECT_EQ(std::string(text.View()), c.Text) << c.Desc;
    // Borrow keeps a text of up to seven bytes inline, where no view is needed: "1234567" gives
    // false, "Standard" gives true.
    const bool viewed = c.Text.size() > ZULPLMListFrameCompactText::InlineCapacity;
    EXPECT_EQ(text.IsBorrowed(), viewed) << c.Desc << ": only a long text is viewed";
    EXPECT_FALSE(text.IsOnHeap()) << c.Desc << ": a borrowed text owns no block";
    if (viewed) {
      EXPECT_EQ(text.View().data(), owner.data()) << c.Desc << ": no copy";
    }

    // A copy may outlive the owner: it keeps bytes of its own.
    ZULPLMListFrameCompactText copy(text);
    EXPECT_EQ(std::string(copy.View()), c.Text) << c.Desc << ", copy";
    EXPECT_FALSE(copy.IsBorrowed()) << c.Desc << ", copy";
    // Copy assignment is separate code from the copy constructor, so it is checked on its own for
    // not passing the borrowed view on.
    ZULPLMListFrameCompactText assigned;
    assigned = text;
    EXPECT_FALSE(assigned.IsBorrowed()) << c.Desc << ", assigned";
    // Only the content is checked after the move, not whether the new text still views the owner.
    ZULPLMListFrameCompactText moved(std::move(text));
    EXPECT_EQ(std::string(moved.View()), c.Text) << c.Desc << ", moved";
    EXPECT_TRUE(text.empty()) << c.Desc << ", moved-from"; // NOLINT(bugprone-use-after-move)

    // A new text replaces the view without touching the owner.
    moved.Assign(owner.substr(0, owner.size() / 2));
    EXPECT_EQ(std::string(moved.View()), c.Text.substr(0, c.Text.size() / 2)) << c.Desc;
    EXPECT_EQ(owner, c.Text) << c.Desc << ": the owner is left alone";
  }
}

TEST(ViewNodeTest, shouldViewOnlyTheTextsALastingTextsHoldsWhileItLives) {
  using Lasting = ZULPLMListFrameViewModel::LastingTexts;
  ZULFakeScope scope;
  ZULFakeScopeObject *bolt = scope.Add("Bolt");
  // Both texts are longer than seven bytes; a shorter one would be kept inline and never viewed,
  // whatever guard is alive.
  const ZULUnicodeString lock("Locked by someone else"), comment("Checked by the supplier");
  const ZULUnicodeString sameLock(lock.Str()); // equal, but another object
  // The lock label and the first line of the comment are read in place:
  // their bytes tell whether the row views the owner's text or a copy.
  auto rowViews = [&](const ZULUnicodeString &lockLabel, const ZULUnicodeString &commentText,
                      bool &lockViewed, bool &commentViewed) {
    // The node lives only inside the lambda, so a row that views a text is gone before the guard
    // of the calling case ends. The ASSERT macros return from this lambda alone, which is why
    // results go out through reference parameters.
    ZULPLMListFrameViewNode node(bolt);
    node.SetRow(ZULUnicodeString("a row label past seven bytes"), ZULString(), ZULString(),
                lockLabel, ZULString(), ZULString(), ZULString(),
                ZULUnicodeString("Powertrain and Chassis"), commentText, false);
    std::string_view label;
    ASSERT_TRUE(node.CellLabelInPlace(ZULPLMCellLock, false, label));
    EXPECT_EQ(label, lockLabel.Str());
    // Equal addresses mean the row reads the owner's bytes; equal content at another address means
    // it made a copy.
    lockViewed = label.data() == lockLabel.Str().data();
    ASSERT_TRUE(node.CellLabelInPlace(ZULPLMCellComment, false, label));
    EXPECT_EQ(label, commentText.Str());
    commentViewed = label.data() == commentText.Str().data();
    // The first text given to SetRow comes back as the severity label. It was a temporary that
    // ended with the SetRow statement, so a view of it would dangle by now.
    ASSERT_TRUE(node.CellLabelInPlace(ZULPLMCellSeverity, false, label));
    EXPECT_EQ(label, "a row label past seven bytes") << "a temporary is copied";
    EXPECT_EQ(node.GetCollabSpace().Str(), "Powertrain and Chassis") << "a temporary is copied";
  };
  struct {
    const char *Desc;
    std::function<void(bool &, bool &)> Fill;
    bool LockViewed, CommentViewed;
  } Cases[] = {
      {"no guard", [&](bool &l, bool &c) { rowViews(lock, comment, l, c); }, false, false},
      {"lock and comment held",
       [&](bool &l, bool &c) {
         const Lasting lasting({&lock, &comment});
         rowViews(lock, comment, l, c);
       },
       true, true},
      {"only the lock held, a null ignored",
       [&](bool &l, bool &c) {
         // A null entry must be skipped without hiding the entry after it: the lock is still
         // viewed.
         const Lasting lasting({nullptr, &lock});
         rowViews(lock, comment, l, c);
       },
       true, false},
      {"an equal copy of a held text",
       [&](bool &l, bool &c) {
         // Texts are held by object and not by content. sameLock equals the held lock, yet it may
         // end earlier, so the row must copy it.
         const Lasting lasting({&lock});
         rowViews(sameLock, comment, l, c);
       },
       false, false},
      {"after the guard has gone",
       [&](bool &l, bool &c) {
         { const Lasting lasting({&lock, &comment}); }
         rowViews(lock, comment, l, c);
       },
       false, false},
      {"an inner guard holds alone, the outer again once it ends",
       [&](bool &l, bool &c) {
         const Lasting outer({&lock});
         {
           // The inner guard replaces the set of held texts and does not add to it, so lock is
           // copied while this guard lives.
           const Lasting inner({&comment});
           bool innerLock = true, innerComment = false;
           rowViews(lock, comment, innerLock, innerComment);
           EXPECT_FALSE(innerLock) << "the inner guard does not hold the lock";
           EXPECT_TRUE(innerComment) << "the inner guard holds the comment";
         }
         // The inner guard has ended here, so its end must bring back the outer set and not clear
         // everything.
         rowViews(lock, comment, l, c);
       },
       true, false},
  };
  for (const auto &c : Cases) {
    // Both flags start as the opposite of what is expected, so a case whose rowViews returns early
    // at an ASSERT cannot pass by leaving them untouched.
    bool lockViewed = !c.LockViewed, commentViewed = !c.CommentViewed;
    c.Fill(lockViewed, commentViewed);
    EXPECT_EQ(lockViewed, c.LockViewed) << c.Desc << ": lock";
    EXPECT_EQ(commentViewed, c.CommentViewed) << c.Desc << ": comment";
  }
}

TEST(ViewNodeTest, shouldReadBackEveryTextExactlyAsItWasSet) {
  for (const TextMember &m : TextMembers) {
    // One node without an object serves all cases, so each text also replaces the one before it,
    // such as a short one after the long one.
    ZULPLMListFrameViewNode node(nullptr);
    EXPECT_EQ(m.Get(node).Str(), "") << m.Name << " of a new node";
    for (const TextCase &c : TextCases) {
      m.Set(node, ZULUnicodeString(c.Text));
      EXPECT_EQ(m.Get(node).Str(), c.Text) << m.Name << ", " << c.Desc;
    }
  }
}

TEST(ViewNodeTest, shouldKeepEachTextApartFromTheOthers) {
  ZULPLMListFrameViewNode node(nullptr);
  for (const TextMember &m : TextMembers)
    m.Set(node, ZULUnicodeString(std::string(m.Name) + " text, long enough for the heap"));
  // Changing one text leaves the other four as they were.
  TextMembers[2].Set(node, ZULUnicodeString("short"));
  // The comment went from a heap text to five bytes, so a setter that disturbed its neighbours
  // would show up in one of the other entries.
  for (size_t k = 0; k < std::size(TextMembers); ++k) {
    const TextMember &m = TextMembers[k];
    EXPECT_EQ(m.Get(node).Str(),
              k == 2 ? "short" : std::string(m.Name) + " text, long enough for the heap")
        << m.Name;
  }
}

TEST(ViewNodeTest, shouldHandOutCopiesThatOutliveAndIgnoreTheNode) {
  for (const TextMember &m : TextMembers) {
    ZULUnicodeString copy;
    {
      ZULPLMListFrameViewNode node(nullptr);
      m.Set(node, ZULUnicodeString("a text kept in a heap block"));
      copy = m.Get(node);
      // Writing into the copy shows whether it shares bytes with the node: if it did, the node
      // would now read back with a capital A.
      copy.Str()[0] = 'A';
      EXPECT_EQ(m.Get(node).Str(), "a text kept in a heap block")
          << m.Name << ": changing the copy leaves the node alone";
      m.Set(node, ZULUnicodeString("other"));
    }
    EXPECT_EQ(copy.Str(), "A text kept in a heap block")
        << m.Name << ": the copy survives a new text and the node";
  }
}

TEST(ViewNodeTest, shouldShowTheNamePrefixExactlyAsSetInFrontOfTheName) {
  ZULFakeScope scope;
  ZULFakeScopeObject *bolt = scope.Add("Bolt");
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &scope.Table);
  // A model with a row reads labels from any node item it is given.
  model.AddObjectToSave(bolt, "1", ZULString(), ZULString(), "", ZULString(), ZULString(),
                        ZULString(), "", "", 0);
  struct {
    const char *Desc;
    std::string Prefix;
    int Empty;
  } Cases[] = {
      {"child-row prefix", "   ", 0},
      {"no prefix", "", 1},
      {"one blank", " ", 0},
      {"a long prefix with a NUL and non-ASCII", "└── \0»"s, 0},
  };
  for (const auto &c : Cases) {
    ZULPLMListFrameViewNode *node = new ZULPLMListFrameViewNode(bolt);
    // The plain pointer node is used only while item is in scope, as the model takes the row as an
    // item and the setters need the node type.
    ZULBaseUnknown_var item = ZULBaseUnknown_var::Adopt(node);
    node->SetNamePrefix(ZULUnicodeString(c.Prefix));
    EXPECT_EQ(node->GetNamePrefix().Str(), c.Prefix) << c.Desc;
    // Only a prefix of no bytes counts as empty; a single blank does not.
    EXPECT_EQ(node->IsNamePrefixEmpty(), c.Empty) << c.Desc;
    // The label is the prefix followed directly by the object's name, with nothing trimmed or
    // added: three blanks give "   Bolt".
    EXPECT_EQ(model.GetLabel(item, ZULPLMColumnName).Str(), c.Prefix + "Bolt") << c.Desc;
  }
}

TEST(ViewNodeTest, shouldGiveTheSameIconNamesOnEveryThreadWhileNewNamesAreAdded) {
  using Node = ZULPLMListFrameViewNode;
  const Node::IconId known = Node::IconIdOf(ZULPLMIconLockedByMe);
  // Id 0 stands for the empty name, so a real name must get another id.
  ASSERT_NE(known, 0);
  EXPECT_EQ(Node::IconIdOf(ZULString()), 0) << "the empty name";
  EXPECT_EQ(Node::IconName(0).Str(), "");

  // The writer adds names never seen before, enough to fill several chunks
  // of the table, and publishes each id with the number in its name; the
  // reader checks every name it is handed and an old one meanwhile.
  constexpr int Names = 1500;
  // The number k sits above the low 16 bits and the id within them, so one atomic load gives a
  // matching pair. With k = 3 and id 7 the value is 196615, which splits back into 7 and 3. Zero
  // means nothing published yet, since k starts at 1.
  std::atomic<uint64_t> published{0};
  std::atomic<bool> done{false};
  // Only the reader writes to this list, and the main thread looks at it after join, so it needs
  // no lock.
  std::vector<std::string> failures;
  std::thread reader([&] {
    uint64_t last = 0;
    // The loop ends only when done is set and the last published value has been checked. As done
    // is stored after the final publish, a reader that sees it also sees that value. Values in
    // between may be skipped when the writer is faster.
    while (!done.load(std::memory_order_acquire) || last != published.load()) {
      // This acquire load pairs with the writer's release store, so whatever IconIdOf wrote for
      // the name is visible before the id is looked up.
      const uint64_t now = published.load(std::memory_order_acquire);
      if (now != last) {
        last = now;
        const auto id = static_cast<Node::IconId>(now & 0xffff);
        const std::string expected = "I_ThreadTest" + std::to_string(now >> 16);
        if (Node::IconName(id).Str() != expected)
          failures.push_back(expected + " read as " + Node::IconName(id).Str());
      }
      // This runs on each turn, with or without a new id, so old names are read while the table
      // grows.
      if (Node::IconName(known) != ZULPLMIconLockedByMe)
        failures.push_back("a known id changed its name");
    }
  });
  std::vector<Node::IconId> ids;
  for (int k = 1; k <= Names; ++k) {
    const Node::IconId id = Node::IconIdOf(ZULString("I_ThreadTest" + std::to_string(k)));
    // The id of number k is kept at index k - 1 for the second pass below.
    ids.push_back(id);
    published.store((static_cast<uint64_t>(k) << 16) | id, std::memory_order_release);
  }
  // This must come after the last publish, or the reader could stop before it has seen the final
  // name.
  done.store(true, std::memory_order_release);
  reader.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures, first: "
                                << (failures.empty() ? "" : failures.front());

  // Every id still names its text and is given again for it, on this thread
  // and on a new one (which has no recent names of its own).
  std::thread([&] {
    // The locals are captured by reference, which is sound because the thread is joined in the
    // same statement.
    for (int k = 1; k <= Names; ++k) {
      const std::string name = "I_ThreadTest" + std::to_string(k);
      EXPECT_EQ(Node::IconName(ids[k - 1]).Str(), name);
      // Asking again for a known name must find its old id and not add a second entry.
      EXPECT_EQ(Node::IconIdOf(ZULString(name)), ids[k - 1]) << name;
    }
  }).join();
  // An id at the limit must give the empty name and not read past the table.
  EXPECT_EQ(Node::IconName(Node::MaxIconNames).Str(), "") << "an id never given";
}
