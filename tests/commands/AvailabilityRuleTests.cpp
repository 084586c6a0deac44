// The availability rule as a function of its questions, without a frame:
// which entries one object opens, and which questions it asks, in order.

#include "ZULPLMListFrameAvailabilityRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Answers from fields and records each question asked.
struct TableQuestions {
  // The defaults are the answers that open no entry, so each case sets only the fields that matter
  // to it.
  bool Excludable = false;
  int HookExcludes = -1, Capability = 0, Exclusion = 0, Zoom = -1;
  bool Aggregated = false, Deleted = false;
  int Mark = 0, Reframe = -1, Center = -1, Similar = -1;
  std::string Asked;

  // Appends the question to Asked, separated by spaces, and passes the answer through with its
  // type. Asked thus holds both which questions the rule put and their order.
  template <class T> T note(const char *question, T answer) {
    Asked += Asked.empty() ? question : std::string(" ") + question;
    return answer;
  }
  bool IsExcludable() { return note("excludable", Excludable); }
  int CanBeExcluded() { return note("hook", HookExcludes); }
  int ExclusionCapability() { return note("capability", Capability); }
  int ExclusionStatus() { return note("status", Exclusion); }
  int Zoomed() { return note("zoomed", Zoom); }
  bool HasAggregatedChildren() { return note("aggregated", Aggregated); }
  bool IsDeleted() { return note("deleted", Deleted); }
  int AggregationMark() { return note("mark", Mark); }
  int CanBeReframedOn() { return note("reframe", Reframe); }
  int CanBeCentered() { return note("center", Center); }
  int CanSelectSimilar() { return note("similar", Similar); }
};

// Joins the indexes of the nonzero entries with commas, for example "5,6,19". No open entry gives
// an empty string.
std::string Opened(const unsigned char *availability) {
  std::string out;
  for (int entry = 0; entry < 21; ++entry)
    if (availability[entry])
      out += (out.empty() ? "" : ",") + std::to_string(entry);
  return out;
}

TEST(AvailabilityRule, shouldOpenTheEntriesItsAnswersCallForAskingOnlyWhatItNeeds) {
  // Applies the change to a default TableQuestions and returns it, so a case can be written in
  // place in the table.
  const auto make = [](auto change) {
    TableQuestions q;
    change(q);
    return q;
  };
  const struct {
    const char *Desc;
    TableQuestions Q;
    const char *Opened;
    const char *Asked;
  } Cases[] = {
      {"nothing to offer", make([](TableQuestions &) {}), "",
       "excludable hook status zoomed aggregated deleted mark reframe center similar"},
      {"an excludable object that can be restored, an exclusion root", make([](TableQuestions &q) {
         // Being excludable already settles the gate, so the hook is not asked. Capability 3 opens
         // both 5 and 6, where the next case's capability 1 opens only 5. Status 1 adds 19.
         q.Excludable = true;
         q.Capability = 3;
         q.Exclusion = 1;
       }),
       "5,6,19",
       "excludable capability status zoomed aggregated deleted mark reframe center similar"},
      {"the save command opens the exclusion gate, the object is carried",
       make([](TableQuestions &q) {
         // The object is not excludable by itself, so the hook is asked, and its answer 1 lets the
         // rule go on to the capability. Status 2 opens 20 instead of 19.
         q.HookExcludes = 1;
         q.Capability = 1;
         q.Exclusion = 2;
       }),
       "5,20",
       "excludable hook capability status zoomed aggregated deleted mark reframe center similar"},
      {"zoomed into: zoom out, nothing more asked of the zoom",
       make([](TableQuestions &q) { q.Zoom = 1; }), "11",
       "excludable hook status zoomed reframe center similar"},
      {"an assembly not zoomed into", make([](TableQuestions &q) {
         // Zoom state 0 together with aggregated children opens 10. Since the object aggregates,
         // the rule asks neither whether it is deleted nor for its mark.
         q.Zoom = 0;
         q.Aggregated = true;
       }),
       "10", "excludable hook status zoomed aggregated reframe center similar"},
      {"an assembly that cannot be zoomed", make([](TableQuestions &q) { q.Aggregated = true; }),
       "", "excludable hook status zoomed aggregated reframe center similar"},
      {"an aggregated child shown in its parent's zoom",
       make([](TableQuestions &q) { q.Mark = 2; }), "11",
       "excludable hook status zoomed aggregated deleted mark reframe center similar"},
      {"a deleted aggregated child: its mark is not read", make([](TableQuestions &q) {
         // The same mark opens 11 in the case before. Here the deleted answer comes first and ends
         // the zoom questions.
         q.Mark = 2;
         q.Deleted = true;
       }),
       "", "excludable hook status zoomed aggregated deleted reframe center similar"},
      {"the graph hooks count only an answer of exactly 1", make([](TableQuestions &q) {
         // Center answers 2, so 13 stays closed while 12 and 14 open.
         q.Reframe = 1;
         q.Center = 2;
         q.Similar = 1;
       }),
       "12,14", "excludable hook status zoomed aggregated deleted mark reframe center similar"},
  };
  for (const auto &c : Cases) {
    // The cases are const and each question writes to Asked, so the rule works on a copy.
    TableQuestions q = c.Q;
    unsigned char availability[21] = {};
    ZULPLMApplyAvailabilityRule(q, availability);
    EXPECT_EQ(Opened(availability), c.Opened) << c.Desc;
    EXPECT_EQ(q.Asked, c.Asked) << c.Desc;
  }
}

// Entries opened beforehand stand for an earlier object of the same selection. With both exclusion
// entries open, this object's capability could add nothing, so the question must be left out.
TEST(AvailabilityRule, shouldNotAskTheCapabilityOnceExcludeAndRestoreAreOpen) {
  TableQuestions q;
  // Excludable with capability 3 would lead to the capability question if the two entries were
  // still closed, as the first table shows.
  q.Excludable = true;
  q.Capability = 3;
  unsigned char availability[21] = {};
  availability[ZULPLMEntryExclude] = availability[ZULPLMEntryRestore] = 1;
  ZULPLMApplyAvailabilityRule(q, availability);
  EXPECT_EQ(q.Asked.find("capability"), std::string::npos) << q.Asked;
}

} // namespace
