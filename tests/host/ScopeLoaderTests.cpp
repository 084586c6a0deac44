// Loading save scopes from JSON: what a good file gives, the built-in
// sample, and the one message each fault of a file is refused with.

#include "ZULHostComponent.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSaveScope.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns an absent text into the visible marker "<null>", so a comparison can tell a null pointer
// from a text that is present but empty. The text is dereferenced only after the null check.
std::string Text(const ZULUnicodeString *text) { return text ? text->Str() : "<null>"; }

// Joins the ids with commas in the order of the list, so comparing the result checks both the
// members and their order. An empty list gives an empty string. The list is dereferenced
// unchecked, so it must not be null, and the unchecked cast needs every entry to be a
// ZULHostScopeObject.
std::string Ids(const ZULListPtrZULIPLMListFrameObject *list) {
  std::string ids;
  for (ZULIPLMListFrameObject *object : list->Items())
    ids += (ids.empty() ? "" : ",") + std::string(static_cast<ZULHostScopeObject *>(object)->Id());
  return ids;
}

// Has no default label, so compilers that warn about unhandled enumerators can point here when an
// owner is added.
const char *Owner(ZULHostLockOwner owner) {
  switch (owner) {
  case ZULHostLockOwner::None:
    return "none";
  case ZULHostLockOwner::Me:
    return "me";
  case ZULHostLockOwner::Other:
    return "other";
  }
  // Reached only by a value that matches none of the enumerators. It keeps every path returning a
  // string, and "?" matches no expected description.
  return "?";
}

/// Every answer of an object in one line, so that one comparison checks all.
std::string Describe(ZULHostScopeObject *o) {
  // A null parent stays null through the static_cast, which is why the null test can wait until
  // the parent is printed.
  auto *parent = static_cast<ZULHostScopeObject *>(o->GetParentObject());
  // Starting from a std::string makes each following + a concatenation; two plain character
  // pointers could not be added. Texts returned as pointers go through Text() and may read
  // "<null>". The comment is read directly, so having none shows as nothing after "comment=".
  std::string d = std::string(o->Id()) + " type=" + std::to_string(o->GetType()) +
                  " class=" + o->GetComponent()->IsA() + " name=" + Text(o->GetName()) +
                  " lock=" + Owner(o->LockOwner()) + "/" + Text(o->GetLockText()) +
                  " version=" + Text(o->GetVersion()) + "/" + Text(o->GetMinorVersion()) + "/" +
                  Text(o->GetRevision()) + " maturity=" + Text(o->GetMaturity()) +
                  " space=" + Text(o->GetCollabSpace()) + " label=" + Text(o->GetTypeLabel()) +
                  " gel=" + Text(o->GetGel()) + " icon=" + Text(o->GetIconName()) +
                  " comment=" + o->Comment().Str() +
                  " exclusion=" + std::to_string(o->GetExclusionStatus(0, 0)) + " flags=";
  // Building the table calls every query once. Its order is the order of the names in the output,
  // so reordering rows changes the strings that callers expect.
  struct {
    const char *Name;
    int On;
  } Flags[] = {{"new", o->IsNew(0)},
               {"modified", o->GetModificationStatus(0)},
               {"deleted", o->IsDeleted(0)},
               {"excludable", o->IsExcludable()},
               {"eligible", o->IsExclusionEligible()},
               {"blocked", o->IsExclusionBlocked()},
               {"restricted", o->IsRestrictedChild()},
               {"flagged", o->IsFlagged(0, 0)},
               {"newVersion", o->IsNewVersion()},
               {"savedAsNew", o->IsSavedAsNew()},
               {"branch", o->IsSavedAsNewBranch()},
               {"aggregated", o->HasAggregatedChildren()}};
  // Each set flag adds its name and a comma, the last one too. The expected text therefore holds
  // "aggregated, children=", where the space belongs to the next label. With no flag set, "flags="
  // is followed directly by that space.
  for (const auto &flag : Flags)
    if (flag.On)
      d += std::string(flag.Name) + ",";
  // Relations are shown by id rather than by recursing into the other objects, so the line stays
  // finite even where a child names its parent and the parent lists the child.
  d += " children=" + Ids(o->GetChildren()) + " instances=" + Ids(o->GetInstances()) +
       " substitutes=" + Ids(o->GetSubstitutes()) +
       " parent=" + (parent ? std::string(parent->Id()) : std::string("<null>"));
  return d;
}

// Checks nothing itself: a refused text comes back as a null pointer with the reason in `error`,
// and the caller has to assert on it. The fixed name "scope.json" is what the expected messages
// start with.
std::unique_ptr<ZULHostSaveScope> LoadOrFail(const std::string &json, std::string &error) {
  return ZULHostSaveScope::LoadText(json, "scope.json", error);
}

/// Runs `work` on a thread with a 512 KiB stack and waits for it.
void RunOnSmallStack(const std::function<void()> &work) {
  // Uses pthreads because std::thread offers no way to set the stack size. The function must
  // return void for the ASSERT macros to compile. A failed ASSERT leaves only this function, so
  // the caller goes on and `work` may not have run.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer that pthread_create takes, so
  // the work has to travel through the void pointer. The const cast away for that call is put back
  // here before the call.
  auto run = [](void *arg) -> void * {
    (*static_cast<const std::function<void()> *>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()> *>(&work)),
            0);
  // Joining before returning keeps `work`, and whatever it captured by reference, alive while the
  // thread runs. It also makes the thread's results visible to the caller.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

} // namespace

// The expected strings mirror small-scope.json, so a change to that file has to be matched here.
// ZUL_TEST_DATA joins the file name as an adjacent string literal, so it must itself expand to a
// literal.
TEST(ScopeLoaderTests, shouldLoadEveryFieldOfAGoodFileInScopeOrder) {
  // Given a file that sets every field of its first object
  std::string error = "stale";
  // When it is loaded
  auto scope = ZULHostSaveScope::LoadFile(ZUL_TEST_DATA "/small-scope.json", error);
  // Then every answer comes from the file, and the table numbers the objects
  // in file order
  ASSERT_TRUE(scope) << error;
  // The string started as "stale", so this shows that a successful load clears an old message and
  // does not merely leave the string alone.
  EXPECT_EQ(error, "");
  // An ASSERT, because objects up to number 6 are fetched below.
  ASSERT_EQ(scope->Size(), 6);
  // The object with every field set. Its exclusion of 1 comes with "blocked" and without
  // "excludable" or "eligible", the reverse of the second object, whose exclusion is 0.
  EXPECT_EQ(Describe(scope->Object(1)),
            "Pump type=0 class=PLMProductReference name=Pump lock=me/Locked by you "
            "version=B/3/B.3 maturity=IN_WORK space=Hydraulics label=Physical Product gel=Shared "
            "icon=I_Product comment=Pump assembly\nSecond line exclusion=1 "
            "flags=new,modified,deleted,blocked,restricted,flagged,newVersion,savedAsNew,branch,"
            "aggregated, children=Housing,Impeller instances=Pump.1 substitutes=PumpV2 "
            "parent=<null>");
  // Shows the answers for absent values: the texts returned as pointers are null, while the
  // comment is an empty string. Describe keeps the two apart, so swapping one for the other fails
  // here.
  EXPECT_EQ(Describe(scope->Object(2)),
            "Housing type=2 class=PLMRepReference name=<null> lock=none/<null> "
            "version=<null>/<null>/<null> maturity=<null> space=<null> label=<null> gel=<null> "
            "icon=<null> comment= exclusion=0 flags=excludable,eligible, children= instances= "
            "substitutes= parent=Pump");
  EXPECT_EQ(scope->Object(3)->LockOwner(), ZULHostLockOwner::Other);
  EXPECT_EQ(scope->Object(6)->GetExclusionStatus(0, 0), 2);
  // Listed in file order from index 0, while scope objects count from 1, so object i is compared
  // with entry i - 1.
  const char *Classes[] = {"PLMProductReference", "PLMRepReference", "PLMRepInstance",
                           "PLMProductInstance",  "PLMPort",         "PLMConnection"};
  // Checks that the ways to reach an object agree on one number: Object(i), Objects()[i], the
  // table's lookup by component and the lookup by id. Objects() is indexed by the same 1-based
  // number, without shifting by one.
  for (int i = 1; i <= scope->Size(); ++i) {
    ZULHostScopeObject *object = scope->Object(i);
    EXPECT_EQ(scope->Objects()[i], object) << i;
    EXPECT_EQ(scope->Table().Find(object->GetComponent()), i) << object->Id();
    EXPECT_EQ(scope->Find(object->Id()), object) << object->Id();
    EXPECT_STREQ(object->GetComponent()->IsA(), Classes[i - 1]) << object->Id();
  }
  EXPECT_EQ(scope->Find("Nothing"), nullptr);
  // Numbering from 1 leaves 0 free to mean "not found", so a caller must test for it before using
  // the result as an index.
  EXPECT_EQ(scope->IndexOf("Nothing"), 0);
}

// Checks the sample by counting kinds and states instead of comparing whole objects, so its
// contents can be edited as long as each kind and state is still represented and the size stays
// within 15 to 25.
TEST(ScopeLoaderTests, shouldLoadTheSampleScopeWithEveryKindAndStatus) {
  // Given the built-in sample
  std::string error;
  // When it is loaded
  auto scope = LoadOrFail(ZULHostSampleScopeJson(), error);
  // Then it loads and shows what a newcomer should see in the panel
  ASSERT_TRUE(scope) << error;
  EXPECT_GE(scope->Size(), 15);
  EXPECT_LE(scope->Size(), 25);
  // One slot for each type code from 0 to 5. The empty braces zero all six before the counting
  // starts.
  int types[6] = {}, news = 0, modified = 0, deleted = 0, roots = 0, impacts = 0, mine = 0,
      others = 0, twoLineComments = 0;
  for (int i = 1; i <= scope->Size(); ++i) {
    ZULHostScopeObject *o = scope->Object(i);
    // These two have to be ASSERTs: the type is used as an index just below, and a code of 6 would
    // write past the six slots.
    ASSERT_GE(o->GetType(), 0);
    ASSERT_LE(o->GetType(), 5);
    ++types[o->GetType()];
    news += o->IsNew(0);
    modified += o->GetModificationStatus(0);
    deleted += o->IsDeleted(0);
    // The comparison yields 0 or 1, so adding it counts the matches. Status 1 is counted as a root
    // and status 2 as an impact.
    roots += o->GetExclusionStatus(0, 0) == 1;
    impacts += o->GetExclusionStatus(0, 0) == 2;
    mine += o->LockOwner() == ZULHostLockOwner::Me;
    others += o->LockOwner() == ZULHostLockOwner::Other;
    // != binds tighter than +=, so this adds 1 for a comment that holds a line break and 0
    // otherwise.
    twoLineComments += o->Comment().Str().find('\n') != std::string::npos;
    // Name, version and maturity have to be present on every sample object, although the loader
    // also accepts objects without them.
    EXPECT_NE(o->GetName(), nullptr) << o->Id();
    EXPECT_NE(o->GetVersion(), nullptr) << o->Id();
    EXPECT_NE(o->GetMaturity(), nullptr) << o->Id();
  }
  // A kind that disappears from the sample fails here, with its type code in the output.
  for (int type = 0; type < 6; ++type)
    EXPECT_GT(types[type], 0) << "type " << type;
  EXPECT_GT(news, 0);
  EXPECT_GT(modified, 0);
  EXPECT_GT(deleted, 0);
  EXPECT_GT(roots, 0);
  // Exact, unlike the neighbouring checks: adding a second impacted object to the sample means
  // changing this number. The same holds for the two-line comment below.
  EXPECT_EQ(impacts, 1);
  EXPECT_GT(mine, 0);
  EXPECT_GT(others, 0);
  EXPECT_EQ(twoLineComments, 1);

  ZULHostScopeObject *bike = scope->Find("Bike");
  // Stops the test if the id is gone, since the next line dereferences the pointer.
  ASSERT_TRUE(bike);
  EXPECT_EQ(bike->GetType(), ZULPLMProductReference);
  // One part aggregates two or three representations, each naming it as parent.
  int aggregating = 0;
  for (int i = 1; i <= scope->Size(); ++i) {
    ZULHostScopeObject *o = scope->Object(i);
    if (!o->HasAggregatedChildren())
      continue;
    ++aggregating;
    // The sizes are checked from both sides, so an aggregating object with one child or with four
    // fails.
    const auto *children = o->GetChildren();
    EXPECT_GE(children->Size(), 2) << o->Id();
    EXPECT_LE(children->Size(), 3) << o->Id();
    for (ZULIPLMListFrameObject *child : children->Items()) {
      EXPECT_EQ(child->GetType(), ZULPLMRepresentationReference);
      // A file states "children" and "parent" as separate fields, so both directions of the link
      // are checked against each other here.
      EXPECT_EQ(child->GetParentObject(), o);
      EXPECT_EQ(child->IsDisplayed(0, 0, 1), 1);
    }
  }
  // Without this count the loop would pass on a sample with no aggregating object at all, because
  // its checks would never run.
  EXPECT_EQ(aggregating, 1);
}

// Each row pairs one faulty text with its message. A text holding several faults shows which one
// wins: with a bad "gel" followed by a cut-off object, the message names "gel". A fault met before
// the id is still reported under that id when it comes later in the entry, as with "Nut".
TEST(ScopeLoaderTests, shouldRefuseEachFaultWithOneMessageNamingTheFileAndThePlace) {
  // Positions in the messages count from 1. In the first row the literal "tru" takes bytes 34 to
  // 36, so the closing brace at byte 37 is where it fails. A cycle is reported without the path
  // leading to it: from R through A, B and C back to A, the message begins at A.
  struct {
    const char *Desc;
    std::string Json;
    const char *Message; ///< the whole message, or a fragment when Whole is false
    // False for rows that pin only the start of the message, leaving its remaining wording free to
    // change. The other rows fix the message to the last character.
    bool Whole;
  } Cases[] = {
      {"malformed JSON", R"({"objects": [{"id": "A", "type": tru}]})",
       "scope.json: malformed JSON at byte 37: parse error at line 1, column 37: syntax error "
       "while parsing value - invalid literal; last read: '\"type\": tru}'",
       true},
      {"empty text", "", "scope.json: malformed JSON at byte 1: ", false},
      {"trailing text", R"({"objects": []} x)", "scope.json: malformed JSON at byte 17", false},
      {"top level an array", R"([{"id": "A", "type": 0}])",
       "scope.json: the top level is not a JSON object", true},
      {"top level a number", "42", "scope.json: the top level is not a JSON object", true},
      {"objects missing", R"({})", "scope.json: \"objects\" is missing", true},
      {"objects not an array", R"({"objects": {"id": "A"}})",
       "scope.json: \"objects\" is not an array", true},
      {"objects a string", R"({"objects": "A"})", "scope.json: \"objects\" is not an array", true},
      {"objects twice", R"({"objects": [], "objects": []})",
       "scope.json: \"objects\" is given twice", true},
      {"unknown top-level field", R"({"objects": [], "version": 2})",
       "scope.json: unknown field \"version\" at the top level", true},
      {"entry not an object", R"({"objects": [{"id": "A", "type": 0}, "B"]})",
       "scope.json: object 2 is not a JSON object", true},
      {"entry an array", R"({"objects": [["A"]]})", "scope.json: object 1 is not a JSON object",
       true},
      {"missing id", R"({"objects": [{"type": 0}]})", "scope.json: object 1: missing \"id\"", true},
      {"id not a string", R"({"objects": [{"id": 7, "type": 0}]})",
       "scope.json: object 1: id: expected a string", true},
      {"empty id", R"({"objects": [{"id": "", "type": 0}]})",
       "scope.json: object 1: id: the id is empty", true},
      {"duplicate id",
       R"({"objects": [{"id": "A", "type": 0}, {"id": "B", "type": 0}, {"id": "A", "type": 1}]})",
       "scope.json: object 3 (\"A\"): the id is already used by object 1", true},
      {"missing type", R"({"objects": [{"id": "A"}]})",
       "scope.json: object 1 (\"A\"): missing \"type\"", true},
      {"type a string", R"({"objects": [{"id": "A", "type": "0"}]})",
       "scope.json: object 1 (\"A\"): type: expected an integer", true},
      {"type a fraction", R"({"objects": [{"id": "A", "type": 1.5}]})",
       "scope.json: object 1 (\"A\"): type: expected an integer", true},
      {"unknown type code", R"({"objects": [{"id": "A", "type": 6}]})",
       "scope.json: object 1 (\"A\"): type: unknown type code 6 (expected 0 to 5)", true},
      {"negative type code", R"({"objects": [{"id": "A", "type": -1}]})",
       "scope.json: object 1 (\"A\"): type: unknown type code -1", false},
      {"huge type code", R"({"objects": [{"id": "A", "type": 18446744073709551615}]})",
       "scope.json: object 1 (\"A\"): type: unknown type code (too large)", false},
      // Past 64 bits the parser gives a float, but the file wrote an integer.
      {"type code past 64 bits", R"({"objects": [{"id": "A", "type": 18446744073709551616}]})",
       "scope.json: object 1 (\"A\"): type: unknown type code (too large)", false},
      {"type code below 64 bits", R"({"objects": [{"id": "A", "type": -9223372036854775809}]})",
       "scope.json: object 1 (\"A\"): type: unknown type code (too small)", false},
      {"an integer written with an exponent",
       R"({"objects": [{"id": "A", "type": 0, "exclusion": 1e0}]})",
       "scope.json: object 1 (\"A\"): exclusion: expected 0, 1 or 2", true},
      {"text not a string", R"({"objects": [{"id": "A", "type": 0, "version": 2}]})",
       "scope.json: object 1 (\"A\"): version: expected a string", true},
      {"text null", R"({"objects": [{"id": "A", "type": 0, "name": null}]})",
       "scope.json: object 1 (\"A\"): name: expected a string", true},
      {"text an array", R"({"objects": [{"id": "A", "type": 0, "comment": ["x", "y"]}]})",
       "scope.json: object 1 (\"A\"): comment: expected a string", true},
      {"flag not a boolean", R"({"objects": [{"id": "A", "type": 0, "modified": 1}]})",
       "scope.json: object 1 (\"A\"): modified: expected true or false", true},
      {"exclusion out of range", R"({"objects": [{"id": "A", "type": 0, "exclusion": 3}]})",
       "scope.json: object 1 (\"A\"): exclusion: expected 0, 1 or 2", true},
      {"exclusion a boolean", R"({"objects": [{"id": "A", "type": 0, "exclusion": true}]})",
       "scope.json: object 1 (\"A\"): exclusion: expected 0, 1 or 2", true},
      {"lock a string", R"({"objects": [{"id": "A", "type": 0, "lock": "me"}]})",
       "scope.json: object 1 (\"A\"): lock: expected an object with \"owner\" and \"text\"", true},
      {"lock owner unknown", R"({"objects": [{"id": "A", "type": 0, "lock": {"owner": "you"}}]})",
       "scope.json: object 1 (\"A\"): lock: owner: expected \"me\", \"other\" or \"\", not \"you\"",
       true},
      {"lock text not a string",
       R"({"objects": [{"id": "A", "type": 0, "lock": {"text": {"x": 1}}}]})",
       "scope.json: object 1 (\"A\"): lock: text: expected a string", true},
      {"lock unknown field", R"({"objects": [{"id": "A", "type": 0, "lock": {"who": "me"}}]})",
       "scope.json: object 1 (\"A\"): lock: unknown field \"who\"", true},
      {"children not a list", R"({"objects": [{"id": "A", "type": 0, "children": "B"}]})",
       "scope.json: object 1 (\"A\"): children: expected a list of ids", true},
      {"children entry not a string",
       R"({"objects": [{"id": "A", "type": 0, "children": ["B", 2]}, {"id": "B", "type": 1}]})",
       "scope.json: object 1 (\"A\"): children: expected a list of ids", true},
      {"parent not a string", R"({"objects": [{"id": "A", "type": 0, "parent": ["B"]}]})",
       "scope.json: object 1 (\"A\"): parent: expected an id", true},
      {"unknown field", R"({"objects": [{"id": "Bolt", "type": 0, "nmae": "Bolt"}]})",
       "scope.json: object 1 (\"Bolt\"): unknown field \"nmae\"", true},
      {"field given twice", R"({"objects": [{"id": "A", "type": 0, "name": "x", "name": "y"}]})",
       "scope.json: object 1 (\"A\"): field \"name\" is given twice", true},
      {"fault before the id names the entry by its later id",
       R"({"objects": [{"id": "A", "type": 0}, {"name": 5, "lock": {"owner": "me"}, "id": "Nut", "type": 0}]})",
       "scope.json: object 2 (\"Nut\"): name: expected a string", true},
      {"fault in a nested value before the id",
       R"({"objects": [{"lock": {"owner": 1}, "children": ["a"], "id": "Nut", "type": 0}]})",
       "scope.json: object 1 (\"Nut\"): lock: owner: expected a string", true},
      {"fault and no id at all", R"({"objects": [{"type": 0, "gel": false}]})",
       "scope.json: object 1: gel: expected a string", true},
      {"fault before a syntax error", R"({"objects": [{"type": 0, "gel": false, )",
       "scope.json: object 1: gel: expected a string", true},
      {"dangling child",
       R"({"objects": [{"id": "A", "type": 0}, {"id": "B", "type": 0},
                        {"id": "Bolt", "type": 0, "children": ["A", "Nut7"]}]})",
       "scope.json: object 3 (\"Bolt\"): children: unknown id \"Nut7\"", true},
      {"dangling instance", R"({"objects": [{"id": "A", "type": 0, "instances": ["A.1"]}]})",
       "scope.json: object 1 (\"A\"): instances: unknown id \"A.1\"", true},
      {"dangling substitute", R"({"objects": [{"id": "A", "type": 0, "substitutes": ["Z"]}]})",
       "scope.json: object 1 (\"A\"): substitutes: unknown id \"Z\"", true},
      {"dangling parent", R"({"objects": [{"id": "A", "type": 2, "parent": "P"}]})",
       "scope.json: object 1 (\"A\"): parent: unknown id \"P\"", true},
      {"own parent", R"({"objects": [{"id": "A", "type": 2, "parent": "A"}]})",
       "scope.json: object 1 (\"A\"): parent: an object cannot be its own parent", true},
      {"child listed twice",
       R"({"objects": [{"id": "A", "type": 0, "children": ["B", "B"]}, {"id": "B", "type": 1}]})",
       "scope.json: object 1 (\"A\"): children: \"B\" is listed twice", true},
      {"cycle of two",
       R"({"objects": [{"id": "A", "type": 0, "children": ["B"]},
                        {"id": "B", "type": 0, "children": ["A"]}]})",
       "scope.json: cycle of children: A -> B -> A", true},
      {"own child", R"({"objects": [{"id": "A", "type": 0, "children": ["A"]}]})",
       "scope.json: cycle of children: A -> A", true},
      {"cycle below an acyclic start",
       R"({"objects": [{"id": "R", "type": 0, "children": ["S", "A"]}, {"id": "S", "type": 0},
                        {"id": "A", "type": 0, "children": ["B"]},
                        {"id": "B", "type": 0, "children": ["C"]},
                        {"id": "C", "type": 0, "children": ["S", "A"]}]})",
       "scope.json: cycle of children: A -> B -> C -> A", true},
      {"cycle of aggregating parents",
       R"({"objects": [{"id": "A", "type": 0, "aggregatedChildren": true, "parent": "C"},
                        {"id": "B", "type": 0, "aggregatedChildren": true, "parent": "A"},
                        {"id": "C", "type": 0, "aggregatedChildren": true, "parent": "B"}]})",
       "scope.json: cycle of parents: A -> C -> B -> A", true},
      {"cycle of plain parents",
       R"({"objects": [{"id": "A", "type": 1, "parent": "B"}, {"id": "B", "type": 1, "parent": "A"}]})",
       "scope.json: cycle of parents: A -> B -> A", true},
      {"own substitute", R"({"objects": [{"id": "A", "type": 0, "substitutes": ["A"]}]})",
       "scope.json: cycle of substitutes: A -> A", true},
      {"cycle of substitutes behind a good one",
       R"({"objects": [{"id": "A", "type": 0, "substitutes": ["B", "C"]}, {"id": "B", "type": 0},
                        {"id": "C", "type": 0, "substitutes": ["D"]},
                        {"id": "D", "type": 0, "substitutes": ["C"]}]})",
       "scope.json: cycle of substitutes: C -> D -> C", true},
      {"NUL after the document", std::string("{\"objects\": []}\0{", 17),
       "scope.json: malformed JSON at byte 16: NUL byte", true},
      {"NUL before a later fault", std::string("{\"objects\": [\0 {\"id\": 5}]}", 27),
       "scope.json: malformed JSON at byte 14: NUL byte", true},
      {"fault before a NUL", std::string("{\"objects\": 5}\0", 16),
       "scope.json: \"objects\" is not an array", true},
      {"controls in a quoted name", R"({"objects": [{"id": "A", "type": 0, "n\u001bme\r\n": 1}]})",
       "scope.json: object 1 (\"A\"): unknown field \"n\\x1bme\\r\\n\"", true},
      {"controls in a cycle", R"({"objects": [{"id": "A\nB", "type": 0, "children": ["A\nB"]}]})",
       "scope.json: cycle of children: A\\nB -> A\\nB", true},
      // What shows nothing shows in a message: "A" and "A" with a zero-width
      // space look alike, and so does a second byte-order mark and nothing.
      {"an invisible character in a cycle",
       R"({"objects": [{"id": "A", "type": 0, "children": ["A\u200b"]},
                        {"id": "A\u200b", "type": 0, "children": ["A"]}]})",
       "scope.json: cycle of children: A -> A\\u200b -> A", true},
      {"a second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF{}",
       "scope.json: malformed JSON at byte 4: parse error at line 1, column 4: syntax error while "
       "parsing value - invalid literal; last read: '\\ufeff\\xef'",
       true},
  };
  // The description goes into every failure output, because the rows share the same lines of code
  // and a line alone would not tell which one failed.
  for (const auto &c : Cases) {
    // Given a faulty text; When it is loaded
    std::string error;
    auto scope = LoadOrFail(c.Json, error);
    // Then nothing is loaded and the one message says what and where
    EXPECT_FALSE(scope) << c.Desc;
    // Searching backwards from position 0 can match only at index 0, so the else branch is a
    // "starts with" test. A fragment found later in the message would not pass.
    if (c.Whole)
      EXPECT_EQ(error, c.Message) << c.Desc;
    else
      EXPECT_EQ(error.rfind(c.Message, 0), 0u) << c.Desc << ": " << error;
    // Holds for every row, including the id "A\nB": a line break taken from the file has to appear
    // escaped, so that the message stays on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.Desc << ": " << error;
  }
}

// Guards against a cycle search that treats any object met twice as a cycle. C is reached directly
// from A and again through B, yet no path leads from C back to either.
TEST(ScopeLoaderTests, shouldAcceptSharedChildrenAndForwardReferences) {
  // Given two assemblies sharing one child named before it is defined
  std::string error;
  // A names C two entries before C is defined, so ids can only be judged unknown once the later
  // entries have been read.
  auto scope = LoadOrFail(R"({"objects": [
      {"id": "A", "type": 0, "children": ["C", "B"]},
      {"id": "B", "type": 0, "children": ["C"]},
      {"id": "C", "type": 1}]})",
                          error);
  // Then a child reached twice is no cycle, and the order of the list is kept
  ASSERT_TRUE(scope) << error;
  // The list says C before B while the file defines B before C, so this result shows the list's
  // own order and not the numbering.
  EXPECT_EQ(Ids(scope->Find("A")->GetChildren()), "C,B");
  EXPECT_EQ(Ids(scope->Find("B")->GetChildren()), "C");
}

// The expected message is the path followed directly by the fragment, so each fragment carries its
// own colon. The texts after "cannot open" and "cannot read" include the system's wording for the
// error.
TEST(ScopeLoaderTests, shouldReportAFileThatCannotBeRead) {
  // The /proc row needs Linux: opening the process's own memory succeeds, but reading at offset 0
  // hits an unmapped address and gives an input/output error. It reaches the failure of a read,
  // which a missing file cannot.
  struct {
    const char *Desc;
    // A std::string, so that adding the fragment to it below concatenates.
    std::string Path;
    const char *Fragment;
  } Cases[] = {
      {"missing file", ZUL_TEST_DATA "/no-such-scope.json",
       ": cannot open the file: No such file or directory"},
      {"directory", ZUL_TEST_DATA, ": cannot read the file: it is a directory"},
      // Opens, then every read fails.
      {"file whose read fails", "/proc/self/mem", ": cannot read the file: Input/output error"},
  };
  for (const auto &c : Cases) {
    std::string error;
    auto scope = ZULHostSaveScope::LoadFile(c.Path, error);
    EXPECT_FALSE(scope) << c.Desc;
    EXPECT_EQ(error, c.Path + c.Fragment) << c.Desc;
  }
}

TEST(ScopeLoaderTests, shouldReadANamedPipeItsWriterFillsAndNotWaitForEverForOne) {
  // The process id in the name keeps test runs going on at the same time from using each other's
  // pipe.
  const auto fifo =
      std::filesystem::temp_directory_path() / ("zul-scope-fifo-" + std::to_string(::getpid()));
  // mkfifo fails when the path exists, so a pipe left by an interrupted run has to go first.
  // Removing a missing file is no error.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The wait is a static shared by all loads, so the old value is kept and put back below.
  // Otherwise later tests in the same process would run with this test's timeout.
  const int wait = ZULHostSaveScope::FirstByteWait;
  ZULHostSaveScope::FirstByteWait = 200;

  // Given a pipe that no program writes to, then one that a writer fills
  std::string error;
  // Opening a pipe for reading normally blocks until a writer opens it, and there is none here.
  // The load has to come back by itself after the 200 milliseconds set above.
  auto idle = ZULHostSaveScope::LoadFile(fifo.string(), error);
  EXPECT_FALSE(idle);
  EXPECT_EQ(error, fifo.string() + ": cannot read the file: nothing came in 200 milliseconds (it "
                                   "is a pipe)");

  // Ten seconds give the writer thread ample time to start on a busy machine. With the earlier 200
  // milliseconds a slow start could look like an idle pipe.
  ZULHostSaveScope::FirstByteWait = 10000;
  // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own thread
  // while this one loads. The stream closes when the lambda ends, which gives the reader its end
  // of file.
  std::thread writer([&fifo] {
    std::ofstream out(fifo, std::ios::binary);
    out << R"({"objects": [{"id": "A", "type": 0}, )";
    // Pushes the first object out separately, so the loader may receive the document in pieces and
    // must go on reading until the end of the stream.
    out.flush();
    out << R"({"id": "B", "type": 1}]})";
  });
  auto fed = ZULHostSaveScope::LoadFile(fifo.string(), error);
  // Joined before any ASSERT, because an ASSERT returns from the test and destroying a thread that
  // is still joinable ends the whole process. Restoring the wait and removing the pipe come first
  // for a similar reason: an early return would skip them.
  writer.join();
  ZULHostSaveScope::FirstByteWait = wait;
  std::filesystem::remove(fifo);
  ASSERT_TRUE(fed) << error;
  EXPECT_EQ(fed->Size(), 2);
}

TEST(ScopeLoaderTests, shouldNameTheFileInTheMessagesOfItsContent) {
  // Given a file whose content is faulty
  auto path = std::filesystem::temp_directory_path() /
              ("zul-scope-" + std::to_string(::getpid()) + ".json");
  {
    // The inner block closes the stream, and so flushes it, before the load. Without it the text
    // could still sit in the buffer and the loader would see an empty file.
    std::ofstream out(path);
    out << R"({"objects": [{"id": "A", "type": 9}]})";
  }
  // When it is loaded
  std::string error;
  auto scope = ZULHostSaveScope::LoadFile(path.string(), error);
  // The load has finished and keeps its results in `scope` and `error`, so the file can go before
  // the checks.
  std::filesystem::remove(path);
  // Then the message starts with the path
  EXPECT_FALSE(scope);
  // The same wording as for text in memory, with the path in place of the name "scope.json".
  EXPECT_EQ(error,
            path.string() + ": object 1 (\"A\"): type: unknown type code 9 (expected 0 to 5)");
}

// Compares LoadFile with LoadText on identical content, so a value split across two blocks, or a
// byte position counted per block instead of over the whole file, shows up as a difference.
TEST(ScopeLoaderTests, shouldReadAFileOfManyBlocksAsItReadsTheSameTextInMemory) {
  // Given files of a few hundred kilobytes, far more than the loader reads
  // at a time, whose faults lie beyond the first blocks
  std::string objects;
  // Object number k + 1 gets the id P followed by k, and its maturity alternates: even k gives
  // RELEASED, odd k IN_WORK. The separator comes before every object except the first, so the list
  // has no trailing comma.
  for (int k = 0; k < 3000; ++k)
    objects += std::string(k ? ",\n" : "") + R"({"id": "P)" + std::to_string(k) +
               R"(", "type": 1, "name": "Part )" + std::to_string(k) +
               R"( of the bike", "maturity": ")" + (k % 2 ? "IN_WORK" : "RELEASED") + R"("})";
  const std::string good = R"({"objects": [)" + objects + "]}";
  std::string withNul = good;
  // Index 200000 counts from 0, and the message counts from 1, hence byte 200001 in the expected
  // text.
  withNul[200000] = '\0';
  std::string badTail = good;
  // Inserts before the closing "]}", so a plain number becomes the last entry. After 3000 good
  // objects it is number 3001.
  badTail.insert(badTail.size() - 2, ", 5");
  struct {
    const char *Desc;
    std::string Content;
    const char *Fragment; ///< of the message, empty when the file is good
  } Cases[] = {
      {"good file", good, ""},
      {"NUL past the first blocks", withNul, "malformed JSON at byte 200001: NUL byte"},
      {"fault at the end", badTail, "object 3001 is not a JSON object"},
      {"cut short", good.substr(0, 150000), "malformed JSON at byte 150001"},
  };
  auto path = std::filesystem::temp_directory_path() /
              ("zul-scope-blocks-" + std::to_string(::getpid()) + ".json");
  for (const auto &c : Cases) {
    {
      // The content is a std::string, so its full length is written, including the NUL in the
      // second case.
      std::ofstream out(path, std::ios::binary);
      out << c.Content;
    }
    // When it is loaded from the file and from memory
    std::string fileError, textError;
    auto fromFile = ZULHostSaveScope::LoadFile(path.string(), fileError);
    // Gets the path as its name, so the two messages can be compared as a whole and differ only if
    // the reading differs.
    auto fromText = ZULHostSaveScope::LoadText(c.Content, path.string(), textError);
    // Then both read the same scope, or refuse it with the same message
    EXPECT_EQ(fileError, textError) << c.Desc;
    // Negation turns each pointer into a bool, so this compares whether they loaded, not the
    // pointers, which differ for two successful loads.
    EXPECT_EQ(!fromFile, !fromText) << c.Desc;
    if (*c.Fragment) {
      EXPECT_FALSE(fromFile) << c.Desc;
      // Searched for anywhere, since the message begins with the path. The cut text holds 150000
      // bytes, so its fault is reported at 150001, one past the last byte.
      EXPECT_NE(fileError.find(c.Fragment), std::string::npos) << c.Desc << ": " << fileError;
      // Skips the checks below, which dereference the scope that a faulty text does not give.
      continue;
    }
    ASSERT_TRUE(fromFile) << c.Desc << ": " << fileError;
    ASSERT_EQ(fromFile->Size(), 3000) << c.Desc;
    // Object 3000 comes from k = 2999, because objects count from 1 and k from 0.
    EXPECT_EQ(Text(fromFile->Object(3000)->GetName()), "Part 2999 of the bike") << c.Desc;
    EXPECT_EQ(Text(fromFile->Object(1)->GetMaturity()), "RELEASED") << c.Desc;
    EXPECT_EQ(Text(fromFile->Object(2)->GetMaturity()), "IN_WORK") << c.Desc;
    // and the objects that have the same text share one copy of it
    EXPECT_EQ(fromFile->Object(2)->GetMaturity(), fromFile->Object(2998)->GetMaturity()) << c.Desc;
  }
  std::filesystem::remove(path);
}

// The callback runs after a block is read but before its objects are parsed: the first call
// reports 65536 bytes and 0 objects. Returning false stops the load at that point.
TEST(ScopeLoaderTests, shouldTellTheProgressOfEachBlockAndStopWhenCancelled) {
  // Given a file of several blocks, and the same file with a fault at its end
  std::string objects;
  for (int k = 0; k < 3000; ++k)
    objects += std::string(k ? ",\n" : "") + R"({"id": "P)" + std::to_string(k) +
               R"(", "type": 1, "name": "Part )" + std::to_string(k) + R"( of the bike"})";
  const std::string good = R"({"objects": [)" + objects + "]}";
  // Drops the closing "]}", adds a number as the last entry and closes again. The fault is thus in
  // the last block, which a load cancelled at its second call must not reach.
  const std::string badTail = good.substr(0, good.size() - 2) + ", 5]}";
  // The first 13 characters of the good text are its opening up to the bracket. They are replaced
  // by the same opening plus a bad object, so the fault lies in the first block and the cancel
  // planned for call 3 never comes.
  const std::string badHead = R"({"objects": [{"id": "A", "type": 9}, )" + good.substr(13);
  struct {
    const char *Desc;
    // A reference, so that the large texts are not copied per row. The strings are locals declared
    // before the table and outlive it.
    const std::string &Content;
    int CancelAt;      ///< the call that answers false, 0 for none
    const char *Error; ///< the message after the path, empty when loaded
    int Calls;         ///< expected calls, -1 for one per block
  } Cases[] = {
      {"read through", good, 0, "", -1},
      {"cancelled at the first block", good, 1, ": loading cancelled", 1},
      {"cancelled midway", good, 2, ": loading cancelled", 2},
      {"cancelled before a fault further on", badTail, 2, ": loading cancelled", 2},
      {"a fault before the cancel", badHead, 3,
       ": object 1 (\"A\"): type: unknown type code 9 (expected 0 to 5)", 1},
  };
  auto path = std::filesystem::temp_directory_path() /
              ("zul-scope-progress-" + std::to_string(::getpid()) + ".json");
  for (const auto &c : Cases) {
    {
      std::ofstream out(path, std::ios::binary);
      out << c.Content;
    }
    std::vector<std::pair<std::size_t, int>> calls;
    // When it is loaded with a progress callback
    std::string error;
    // The call is recorded before the comparison, so the size is the number of the current call,
    // counted from 1. A CancelAt of 0 therefore never matches and the load runs through.
    auto scope = ZULHostSaveScope::LoadFile(path.string(), error, [&](std::size_t bytes, int read) {
      calls.emplace_back(bytes, read);
      return static_cast<int>(calls.size()) != c.CancelAt;
    });
    // Then each block was told once, with the bytes read so far and the
    // objects read before it
    const std::size_t blocks = (c.Content.size() + 65535) / 65536;
    // An ASSERT, because the first and last calls are read below and must exist. The cancelling
    // call itself is counted, so cancelling at call 2 gives two records.
    ASSERT_EQ(calls.size(), c.Calls < 0 ? blocks : std::size_t(c.Calls)) << c.Desc;
    for (std::size_t k = 0; k < calls.size(); ++k) {
      // Bytes are a running total, not the size of the block. The minimum covers the last block,
      // which is normally shorter than 65536 bytes.
      EXPECT_EQ(calls[k].first, std::min((k + 1) * 65536, c.Content.size())) << c.Desc << k;
      if (k > 0) {
        // The count has to grow from call to call, which shows that each block's objects are
        // parsed before the next block is told, not all at the end.
        EXPECT_GT(calls[k].second, calls[k - 1].second) << c.Desc << k;
      }
    }
    EXPECT_EQ(calls.front().second, 0) << c.Desc;
    // Even on a full read the last call comes before the last block is parsed, so the callback
    // never sees the final count of 3000. A progress display cannot rely on it to show completion.
    EXPECT_LT(calls.back().second, 3000) << c.Desc;
    // and the load ended as asked, with one message
    if (*c.Error) {
      EXPECT_FALSE(scope) << c.Desc;
      EXPECT_EQ(error, path.string() + c.Error) << c.Desc;
    } else {
      ASSERT_TRUE(scope) << c.Desc << ": " << error;
      EXPECT_EQ(scope->Size(), 3000) << c.Desc;
      // A successful load leaves no message, even though the callback took part in it.
      EXPECT_EQ(error, "") << c.Desc;
    }
  }
  // and an empty callback reads as no callback
  std::ofstream(path, std::ios::binary) << good;
  // The last row left a faulty text in the file, hence the rewrite above. Its temporary stream
  // closes at the end of that statement, so the file is complete here.
  std::string error;
  EXPECT_TRUE(ZULHostSaveScope::LoadFile(path.string(), error, {})) << error;
  std::filesystem::remove(path);
}

// The depth and the stack size belong together: 512 KiB shared by 40000 nested calls leaves about
// 13 bytes for each, less than any call needs. Lowering the depth or enlarging the stack could let
// a recursive walk pass.
TEST(ScopeLoaderTests, shouldFindACycleAtTheEndOfAChainTooDeepForRecursion) {
  // Given a chain of children far deeper than a call stack could follow,
  // whose last object leads back to the first
  constexpr int Depth = 40000;
  std::string json = R"({"objects": [)";
  // Object i lists object i + 1 as its only child. The last one lists N1, which closes the cycle,
  // and leaves out the comma that would make the JSON malformed.
  for (int i = 1; i <= Depth; ++i)
    json += R"({"id": "N)" + std::to_string(i) + R"(", "type": 0, "children": ["N)" +
            std::to_string(i < Depth ? i + 1 : 1) + (i < Depth ? R"("]},)" : R"("]})");
  json += "]}";
  // When it is loaded on a thread whose stack holds a few thousand calls at
  // most (a walk by recursion would overflow it)
  std::string error;
  std::unique_ptr<ZULHostSaveScope> scope;
  // Both results are captured by reference and filled on the other thread. They are read only
  // after the helper has joined it, so no lock is needed.
  RunOnSmallStack([&] { scope = LoadOrFail(json, error); });
  // Then the cycle is reported by its two ends and its length
  EXPECT_FALSE(scope);
  // A long cycle is shortened to its first eight and last eight ids, N1 to N8 and N39993 to
  // N40000, followed by the return to N1. The number in brackets counts the distinct objects, so
  // the repeated N1 is not included.
  EXPECT_EQ(error, "scope.json: cycle of children: N1 -> N2 -> N3 -> N4 -> N5 -> N6 -> N7 -> N8 "
                   "-> ... -> N39993 -> N39994 -> N39995 -> N39996 -> N39997 -> N39998 -> "
                   "N39999 -> N40000 -> N1 (40000 objects)");
}
