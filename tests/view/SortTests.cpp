// The two-level sort of rows and tiles, the position of an object in a
// list, and the status of an object from the root of its occurrence path.

#include "ZULFakeOccurrence.h"
#include "ZULFakeScopeObject.h"
#include "ZULIHUXBaseUI.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULModelChecker.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"
#include "ZULTIE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- Rows of the list view --------------------------------------------------

struct ScopeRow {
  const char *Name;
  const char *Parent; // name of the parent object; null for a top-level row
  const char *LockLabel;
  const ZULString *LockIcon;
  const char *VersionIcon;
  const char *MinorVersionIcon;
  const char *Comment;
  const char *Version;
  const char *MinorVersion;
};

const char *const Evolution = "I_Evolution";
const ZULString NoIcon;

// Four top-level rows whose labels and icons order differently per column,
// three child rows under two of them, and a child row whose parent object is
// in the scope but has no row. Children are listed out of their parent's
// child order (zulu before able) and away from their parents.
const ScopeRow ScopeRows[] = {
    {"   able", "Bravo", "", &NoIcon, "", "", "c2", "", ""},
    {"Bravo", nullptr, "bob", &ZULPLMIconLockedByMe, Evolution, "", "beta\nsecond", "B.1", "3"},
    {"alpha", nullptr, "carl", &ZULPLMIconNoLock, "", Evolution, "alpha", "A.2", "1"},
    {"   orphan", "Hidden", "", &NoIcon, "", "", "c4", "", ""},
    {"   mike", "Charlie", "", &NoIcon, "", "", "c3", "", ""},
    {"Charlie", nullptr, "anna", &ZULPLMIconLockedByOther, Evolution, Evolution, "gamma", "A.1",
     "2"},
    {"delta", nullptr, "dora", &NoIcon, "", "", "", "C", ""},
    {"   zulu", "Bravo", "", &NoIcon, "", "", "c1", "", ""},
};

// The scope behind ScopeRows: one object per row, plus the parent without a
// row. Bravo's children are zulu then able.
class RowScope {
public:
  RowScope() {
    for (const ScopeRow &row : ScopeRows) {
      std::string name = row.Name;
      name.erase(0, name.find_first_not_of(' '));
      ZULFakeScopeObject *o = Scope.Add(name.c_str());
      o->Version = ZULUnicodeString(row.Version);
      o->MinorVersion = ZULUnicodeString(row.MinorVersion);
    }
    Scope.Add("Hidden");
    ZULFakeScope::Adopt(Object("Bravo"), Object("zulu"));
    ZULFakeScope::Adopt(Object("Bravo"), Object("able"));
    ZULFakeScope::Adopt(Object("Charlie"), Object("mike"));
    ZULFakeScope::Adopt(Object("Hidden"), Object("orphan"));
  }

  ZULFakeScopeObject *Object(const std::string &name) const {
    for (ZULFakeScopeObject *o : Scope.Objects)
      if (o->Name && o->Name->Str() == name)
        return o;
    return nullptr;
  }

  // A model showing every row of ScopeRows, in that order.
  void Fill(ZULPLMListFrameViewModel &model) const {
    for (size_t k = 0; k < std::size(ScopeRows); ++k) {
      const ScopeRow &row = ScopeRows[k];
      const unsigned char child = row.Parent ? 1 : 0;
      model.AddObjectToSave(Scope.Objects[k], ZULUnicodeString("sev"), ZULPLMIconWarning,
                            ZULPLMIconModifyObj, ZULUnicodeString(row.LockLabel), *row.LockIcon,
                            ZULString(row.VersionIcon), ZULString(row.MinorVersionIcon),
                            ZULUnicodeString(), ZULUnicodeString(row.Comment), child);
    }
  }

  ZULFakeScope Scope;
};

// A model that is released, not deleted: views and checks may hold it.
// Every change of the model is checked for as long as the holder lives.
struct ModelHolder {
  explicit ModelHolder(ZULPLMIDHashTable *table, const char *name = "sorted model")
      : Model(new ZULPLMListFrameViewModel("", table)),
        Tester(std::make_unique<ZULModelTester>(*Model, name)) {}
  ~ModelHolder() {
    Tester.reset();
    Model->Release();
  }
  ModelHolder(const ModelHolder &) = delete;
  ModelHolder &operator=(const ModelHolder &) = delete;
  ZULPLMListFrameViewModel *Model;
  std::unique_ptr<ZULModelTester> Tester;
};

// The "Name" labels of a list of rows, one "|" between rows.
std::string NamesOf(ZULPLMListFrameViewModel &model, const ZULListValZULBaseUnknown_var &rows) {
  std::string out;
  for (const ZULBaseUnknown_var &row : rows.Items()) {
    if (!out.empty())
      out += "|";
    out += row ? model.GetLabel(row, ZULPLMColumnName).Str() : "<null>";
  }
  return out;
}

std::string RowsOf(ZULPLMListFrameViewModel &model) {
  ZULListValZULBaseUnknown_var rows;
  model.GetItems(ZULBaseUnknown_var(), 0, model.GetItemCount(ZULBaseUnknown_var()), rows);
  return NamesOf(model, rows);
}

const char *const WithTable = "with identifier table";
const char *const WithoutTable = "without identifier table";

TEST(ListSort, shouldOrderTopLevelRowsByTheColumnAndKeepChildRowsUnderTheirParent) {
  struct {
    const char *Desc;
    const char *Column;
    int Order;
    const char *Expected;
  } Cases[] = {
      {"name ascending", "Name", 0, "alpha|Bravo|   zulu|   able|Charlie|   mike|delta|   orphan"},
      {"name descending", "Name", 1, "delta|Charlie|   mike|Bravo|   zulu|   able|alpha|   orphan"},
      {"modification: comment's first line, ascending", "Modification", 0,
       "delta|alpha|Bravo|   zulu|   able|Charlie|   mike|   orphan"},
      {"modification descending", "Modification", 1,
       "Charlie|   mike|Bravo|   zulu|   able|alpha|delta|   orphan"},
      {"lock ascending: mine, others by label, unlocked", "Lock", 0,
       "Bravo|   zulu|   able|Charlie|   mike|delta|alpha|   orphan"},
      {"lock descending: unlocked, others by label, mine", "Lock", 1,
       "alpha|delta|Charlie|   mike|Bravo|   zulu|   able|   orphan"},
      {"version ascending: with icon first", "Version", 0,
       "Charlie|   mike|Bravo|   zulu|   able|alpha|delta|   orphan"},
      {"version descending: without icon first", "Version", 1,
       "delta|alpha|Bravo|   zulu|   able|Charlie|   mike|   orphan"},
      {"minor version ascending: with icon first", "MinorVersion", 0,
       "alpha|Charlie|   mike|delta|Bravo|   zulu|   able|   orphan"},
      {"minor version descending: without icon first", "MinorVersion", 1,
       "Bravo|   zulu|   able|delta|Charlie|   mike|alpha|   orphan"},
  };
  for (const char *tableUse : {WithTable, WithoutTable}) {
    for (const auto &c : Cases) {
      // Given a model of the scope's rows
      RowScope scope;
      ModelHolder holder(tableUse == WithTable ? &scope.Scope.Table : nullptr);
      scope.Fill(*holder.Model);
      // When it is sorted
      holder.Model->Sort(ZULString(c.Column), c.Order);
      // Then top-level rows follow the column, children their parent's list,
      // and the child row whose parent has no row follows them
      EXPECT_EQ(RowsOf(*holder.Model), c.Expected) << c.Desc << ", " << tableUse;
      holder.Tester->Check(c.Desc);
    }
  }
}

TEST(ListSort, shouldKeepRowsTheTwoLevelsCannotPlaceAfterThePlacedOnes) {
  struct {
    const char *Desc;
    int Order;
    const char *Expected;
  } Cases[] = {
      {"ascending: the unplaced rows in label order", 0,
       "alpha|Bravo|   zulu|   able|Charlie|   mike|delta|   orphan|   outsider|outsider top"},
      {"descending: the unplaced rows in label order", 1,
       "delta|Charlie|   mike|Bravo|   zulu|   able|alpha|outsider top|   outsider|   orphan"},
  };
  for (const auto &c : Cases) {
    // Given a child row whose parent has no row, and a top-level and a child
    // row whose objects the identifier table does not know
    RowScope scope;
    ZULFakeScope outside;
    ModelHolder holder(&scope.Scope.Table, c.Desc);
    scope.Fill(*holder.Model);
    ZULFakeScopeObject *outsiders[] = {outside.Add("outsider top"), outside.Add("outsider")};
    for (unsigned char child : {0, 1})
      holder.Model->AddObjectToSave(outsiders[child], ZULUnicodeString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULUnicodeString(), child);
    // When it is sorted, twice
    holder.Model->Sort(ZULPLMColumnName, c.Order);
    holder.Model->Sort(ZULPLMColumnName, -1);
    // Then those rows follow the placed ones and are still found
    EXPECT_EQ(RowsOf(*holder.Model), c.Expected) << c.Desc;
    for (ZULIPLMListFrameObject *o : {static_cast<ZULIPLMListFrameObject *>(scope.Object("orphan")),
                                      static_cast<ZULIPLMListFrameObject *>(outsiders[0]),
                                      static_cast<ZULIPLMListFrameObject *>(outsiders[1])})
      EXPECT_TRUE(holder.Model->RetrieveSaveNodeHandler(o))
          << c.Desc << ": " << o->GetName()->Str();
  }
}

TEST(ListSort, shouldKeepRowsWithEqualLabelsInTheirInputOrderInBothOrders) {
  for (int order : {0, 1}) {
    // Given top-level rows of which three share a name, told apart by comment
    ZULFakeScope scope;
    ModelHolder holder(&scope.Table);
    const char *names[] = {"same", "other", "same", "same", "first"};
    const char *tags[] = {"1", "x", "2", "3", "y"};
    for (size_t k = 0; k < std::size(names); ++k)
      holder.Model->AddObjectToSave(scope.Add(names[k]), ZULUnicodeString(), ZULString(),
                                    ZULString(), ZULUnicodeString(), ZULString(), ZULString(),
                                    ZULString(), ZULUnicodeString(), ZULUnicodeString(tags[k]), 0);
    // When they are sorted by name
    holder.Model->Sort(ZULPLMColumnName, order);
    // Then the three keep 1, 2, 3 whichever the direction
    ZULListValZULBaseUnknown_var rows;
    holder.Model->GetItems(ZULBaseUnknown_var(), 0, 5, rows);
    std::string tagsSeen;
    for (const ZULBaseUnknown_var &row : rows.Items())
      tagsSeen += holder.Model->GetLabel(row, ZULPLMColumnComment).Str();
    EXPECT_EQ(tagsSeen, order == 0 ? "yx123" : "123xy") << "order " << order;
    holder.Tester->Check("equal labels");
  }
}

TEST(ListSort, shouldOrderNamesExactlyAsTheCollatingComparisonDoes) {
  // Given top-level rows whose names differ in case, in accents, past a long
  // common beginning, by a zero byte or by malformed UTF-8, plus random ones
  const std::string fixed[] = {"Bolt",
                               "bolt",
                               "BOLT",
                               "bolt2",
                               "bolt10",
                               "bolt02",
                               "Bolt2",
                               "bolt2a",
                               "bolt000000000000000000000000000001",
                               "bolt1",
                               "bolt",
                               "",
                               "a",
                               "A",
                               "[",
                               "`",
                               "z",
                               "Z",
                               std::string("a\0b", 3),
                               std::string("a\0", 2),
                               "abcdefghijklmnopq",
                               "abcdefghijklmnopQ",
                               "abcdefghijklmnop",
                               "abcdefghijklmnopqr",
                               "\xC3\xA9t\xC3\xA9",
                               "\xC3\x89T\xC3\x89",
                               "et\xC3\xA9",
                               "\xC0\x80x",
                               "\xC1\xBF",
                               "\xFF"
                               "bad",
                               "e\xCC\x81"};
  std::vector<std::string> names(std::begin(fixed), std::end(fixed));
  unsigned seed = 7;
  const std::string alphabet[] = {
      "a",   "B",        "z",        "[",        "0",  "-", std::string(1, '\0'), "1", "12",
      "007", "\xC3\xA9", "\xC3\x89", "\xC0\x80", "ab", "AB"};
  for (int k = 0; k < 300; ++k) {
    std::string name;
    seed = seed * 1103515245u + 12345u;
    const unsigned length = (seed >> 16) % 12;
    for (unsigned c = 0; c < length; ++c) {
      seed = seed * 1103515245u + 12345u;
      name += alphabet[(seed >> 16) % std::size(alphabet)];
    }
    names.push_back(name);
  }
  ZULFakeScope scope;
  ModelHolder holder(&scope.Table);
  for (const std::string &name : names)
    scope.Add("")->Name = ZULUnicodeString(name);
  for (int order : {0, 1}) {
    // When they are sorted by name
    holder.Model->RemoveAllNodes();
    ZULListValZULBaseUnknown_var rows;
    for (size_t k = 0; k < names.size(); ++k)
      holder.Model->AddObjectToSave(scope.Objects[k], ZULUnicodeString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULUnicodeString(std::to_string(k)), 0);
    holder.Model->Sort(ZULPLMColumnName, order);
    // Then the rows come in the order of a stable sort by SortCompare
    std::vector<size_t> expected(names.size());
    for (size_t k = 0; k < expected.size(); ++k)
      expected[k] = k;
    std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
      const int c = ZULUnicodeString(names[a]).SortCompare(ZULUnicodeString(names[b]));
      return order == 0 ? c < 0 : c > 0;
    });
    std::string want, got;
    for (size_t k : expected)
      want += std::to_string(k) + " ";
    holder.Model->GetItems(ZULBaseUnknown_var(), 0, static_cast<int>(names.size()), rows);
    for (const ZULBaseUnknown_var &row : rows.Items())
      got += holder.Model->GetLabel(row, ZULPLMColumnComment).Str() + " ";
    EXPECT_EQ(got, want) << "order " << order;
  }
}

TEST(ListSort, shouldOrderManyPlainNamesAsTheCollatingComparisonDoesClickAfterClick) {
  // Given thousands of top-level rows with plain ASCII names, far too many
  // distinct ones to count, and repeats: either long shared beginnings and
  // names that end inside or just past the first sixteen bytes, or short
  // names that differ only within their first eight bytes, both with
  // capitals, leading zeros and zero bytes; or numbers of many lengths,
  // among near misses of them or alone
  const struct {
    const char *Desc;
    std::vector<std::string> Beginnings;
    std::vector<std::string> Pieces;
    unsigned MostPieces;
  } Cases[] = {
      {"long names",
       {"", "Prd-", "prd-", "assembly-bracket-", "assembly-brackeT"},
       {"a", "A", "b", "B", "z", "Z", "-", "0", "1", "5", "9", "_", "[", "`", ":", "/",
        std::string(1, '\0')},
       19},
      {"short names",
       {"", "b", "B"},
       {"a", "A", "b", "B", "1", "01", "-", std::string(1, '\0')},
       3},
      // Numbers of every length from one digit to past what a packed form
      // holds, now and then with a leading zero or a character just
      // outside the digits, as row numbers and near misses of them are.
      {"numbers",
       {"", "1", "5", "9", "0"},
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6",
        "7", "8", "9", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/", ":", "a"},
       16},
      // Numbers alone, without leading zeros: close together and many
      // times repeated, or spread over fourteen digits.
      {"close numbers",
       {"1", "2", "5", "9"},
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       2},
      {"far numbers", {"1", "2", "5", "9"}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 13},
  };
  for (const auto &c : Cases) {
    std::vector<std::string> names;
    unsigned seed = 11;
    const auto next = [&seed](unsigned range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
    };
    for (int k = 0; k < 3000; ++k) {
      if (k > 0 && next(10) == 0) {
        names.push_back(names[next(static_cast<unsigned>(names.size()))]);
        continue;
      }
      std::string name = c.Beginnings[next(static_cast<unsigned>(c.Beginnings.size()))];
      for (unsigned p = next(c.MostPieces + 1); p > 0; --p)
        name += c.Pieces[next(static_cast<unsigned>(c.Pieces.size()))];
      names.push_back(name);
    }
    ZULFakeScope scope;
    ModelHolder holder(&scope.Table);
    for (size_t k = 0; k < names.size(); ++k) {
      scope.Add("")->Name = ZULUnicodeString(names[k]);
      holder.Model->AddObjectToSave(scope.Objects[k], ZULUnicodeString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULUnicodeString(std::to_string(k)), 0);
    }
    // When they are sorted by name ascending, then descending from that
    // order, then ascending again
    std::vector<size_t> shown(names.size());
    for (size_t k = 0; k < shown.size(); ++k)
      shown[k] = k;
    for (int order : {0, 1, 0}) {
      holder.Model->Sort(ZULPLMColumnName, order);
      // Then each click gives a stable sort by SortCompare of the order
      // before it
      std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
        const int r = ZULUnicodeString(names[a]).SortCompare(ZULUnicodeString(names[b]));
        return order == 0 ? r < 0 : r > 0;
      });
      ZULListValZULBaseUnknown_var rows;
      holder.Model->GetItems(ZULBaseUnknown_var(), 0, static_cast<int>(names.size()), rows);
      std::string want, got;
      for (size_t k : shown)
        want += std::to_string(k) + " ";
      for (const ZULBaseUnknown_var &row : rows.Items())
        got += holder.Model->GetLabel(row, ZULPLMColumnComment).Str() + " ";
      ASSERT_EQ(got, want) << c.Desc << ", order " << order;
      holder.Tester->Check(c.Desc);
    }
  }
}

TEST(ListSort, shouldOrderThousandsOfRowNumbersAndKeepChildRowsThatComeLateUnderTheirParent) {
  // Given thousands of top-level rows numbered backwards, and either no
  // child row or one parent among them whose two child rows come right
  // after it, late in the fill
  constexpr int Rows = 5000, Parent = 4500;
  for (const bool childRows : {false, true}) {
    const char *desc = childRows ? "late child rows" : "no child row";
    ZULFakeScope scope;
    ModelHolder holder(&scope.Table);
    // The whole scope first, as a save command has it before the fill.
    for (int k = 0; k < Rows; ++k)
      scope.Add(("p" + std::to_string(k)).c_str());
    ZULFakeScopeObject *parent = scope.Objects[Parent];
    for (const char *name : {"c1", "c2"})
      parent->Children.Append(scope.Add(name));
    const auto add = [&holder](ZULFakeScopeObject *object, const std::string &label,
                               unsigned char child) {
      holder.Model->AddObjectToSave(object, ZULUnicodeString(label), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                                    ZULUnicodeString(), ZULUnicodeString(), child);
    };
    for (int k = 0; k < Rows; ++k) {
      add(scope.Objects[static_cast<size_t>(k)], std::to_string(Rows - k), 0);
      if (childRows && k == Parent) {
        add(scope.Objects[Rows], "c1", 1);
        add(scope.Objects[Rows + 1], "c2", 1);
      }
    }
    for (int order : {0, 1, 0}) {
      // When they are sorted by severity, click after click
      holder.Model->Sort(ZULPLMColumnSeverity, order);
      // Then the numbers are in order, the two child rows right after
      // their parent
      std::string want;
      for (int k = 1; k <= Rows; ++k) {
        const int n = order == 0 ? k : Rows + 1 - k;
        want += std::to_string(n) + " ";
        if (childRows && n == Rows - Parent)
          want += "c1 c2 ";
      }
      ZULListValZULBaseUnknown_var rows;
      holder.Model->GetItems(ZULBaseUnknown_var(), 0, Rows + 2, rows);
      std::string got;
      for (const ZULBaseUnknown_var &row : rows.Items())
        got += row ? holder.Model->GetLabel(row, ZULPLMColumnSeverity).Str() + " " : "";
      ASSERT_EQ(got, want) << desc << ", order " << order;
      holder.Tester->Check(desc);
    }
  }
}

TEST(ListSort, shouldKeepTheOrderOfTheClickBeforeAmongEqualLabelsWhateverTheColumn) {
  // Given rows whose fill order differs from their display order (a sort by
  // a column of distinct labels came first), with few distinct labels in
  // the lock label and maturity columns (counted) and repeated names among
  // many distinct ones (keyed)
  constexpr int Rows = 400;
  unsigned seed = 5;
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  const char *const locks[] = {"", "Locked by anna", "Locked by bob"};
  const char *const maturities[] = {"IN_WORK", "FROZEN", "RELEASED"};
  ZULFakeScope scope;
  ModelHolder holder(&scope.Table);
  // The whole scope first, as a save command has it before the fill.
  for (int k = 0; k < Rows; ++k)
    scope.Add(("n" + std::to_string(next(Rows / 4))).c_str())->Maturity =
        ZULUnicodeString(maturities[next(3)]);
  for (int k = 0; k < Rows; ++k) {
    ZULFakeScopeObject *o = scope.Objects[static_cast<size_t>(k)];
    holder.Model->AddObjectToSave(o, ZULUnicodeString(std::to_string(next(100000))), ZULString(),
                                  ZULString(), ZULUnicodeString(locks[next(3)]), ZULString(),
                                  ZULString(), ZULString(), ZULUnicodeString(),
                                  ZULUnicodeString(std::to_string(k)), 0);
  }
  const auto shownTags = [&holder] {
    ZULListValZULBaseUnknown_var rows;
    holder.Model->GetItems(ZULBaseUnknown_var(), 0, Rows, rows);
    std::vector<std::string> tags;
    for (const ZULBaseUnknown_var &row : rows.Items())
      tags.push_back(holder.Model->GetLabel(row, ZULPLMColumnComment).Str());
    return tags;
  };
  const struct {
    const char *Desc;
    const ZULString &Column;
    int Order;
  } Clicks[] = {
      {"lock labels ascending", ZULPLMColumnLock, 0},
      {"maturities descending", ZULPLMColumnMaturity, 1},
      {"names ascending", ZULPLMColumnName, 0},
      {"lock labels descending", ZULPLMColumnLock, 1},
      {"names descending", ZULPLMColumnName, 1},
      {"maturities ascending", ZULPLMColumnMaturity, 0},
  };
  holder.Model->Sort(ZULPLMColumnSeverity, 0);
  for (const auto &click : Clicks) {
    // When the next column is clicked
    std::vector<std::string> want = shownTags();
    std::vector<ZULUnicodeString> labels(Rows);
    {
      ZULListValZULBaseUnknown_var rows;
      holder.Model->GetItems(ZULBaseUnknown_var(), 0, Rows, rows);
      for (int k = 0; k < Rows; ++k)
        labels[static_cast<size_t>(std::stoi(want[static_cast<size_t>(k)]))] =
            holder.Model->GetLabel(rows.Items()[static_cast<size_t>(k)], click.Column);
    }
    holder.Model->Sort(click.Column, click.Order);
    // Then the rows are the order before it, stably sorted by the column
    std::stable_sort(want.begin(), want.end(), [&](const std::string &a, const std::string &b) {
      const int c = labels[static_cast<size_t>(std::stoi(a))].SortCompare(
          labels[static_cast<size_t>(std::stoi(b))]);
      return click.Order == 0 ? c < 0 : c > 0;
    });
    EXPECT_EQ(shownTags(), want) << click.Desc;
    holder.Tester->Check(click.Desc);
  }
}

TEST(ListSort, shouldSetNullItemsAsideAndSortTheOthers) {
  // Given the rows of a model, many times over with null items between them
  // and most labels equal: a comparison treating null as equal to anything
  // gives an unstable sort no consistent order to work with
  ZULFakeScope scope;
  ModelHolder holder(&scope.Table);
  const int rowCount = 60;
  for (int k = 0; k < rowCount; ++k) {
    const char *name = k % 7 == 0 ? "b" : (k % 2 ? "a" : "c");
    holder.Model->AddObjectToSave(scope.Add(name), ZULUnicodeString(), ZULString(), ZULString(),
                                  ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                                  ZULUnicodeString(), ZULUnicodeString(std::to_string(k)), 0);
  }
  ZULListValZULBaseUnknown_var rows;
  holder.Model->GetItems(ZULBaseUnknown_var(), 0, rowCount, rows);
  ZULListValZULBaseUnknown_var withNulls;
  for (int k = 1; k <= rows.Size(); ++k) {
    withNulls.Append(ZULBaseUnknown_var());
    withNulls.Append(rows[k]);
    if (k % 3 == 0)
      withNulls.Append(ZULBaseUnknown_var());
  }

  for (int order : {0, 1}) {
    // When both lists are sorted
    ZULListValZULBaseUnknown_var plain, mixed;
    ZULIPLMListFrameObjectServices::SortList(2, rows, ZULPLMColumnName, order,
                                             ZULListPtrZULIPLMListFrameObject(), &scope.Table,
                                             plain, holder.Model);
    ZULIPLMListFrameObjectServices::SortList(2, withNulls, ZULPLMColumnName, order,
                                             ZULListPtrZULIPLMListFrameObject(), &scope.Table,
                                             mixed, holder.Model);
    // Then the nulls are gone and the rows come out as without them
    ASSERT_EQ(mixed.Size(), rowCount) << "order " << order;
    EXPECT_EQ(mixed.Items(), plain.Items()) << "order " << order;
    std::string first = NamesOf(*holder.Model, mixed).substr(0, 5);
    EXPECT_EQ(first, order == 0 ? "a|a|a" : "c|c|c") << "order " << order;
  }
}

TEST(ListSort, shouldSortAgainByTheLastExplicitSortOnlyAfterOne) {
  // Given a filled model never sorted
  RowScope scope;
  ModelHolder holder(&scope.Scope.Table);
  scope.Fill(*holder.Model);
  const std::string filled = RowsOf(*holder.Model);
  const int updates = holder.Model->GetUpdateCount();
  // When it is asked to sort again
  holder.Model->Sort(ZULPLMColumnName, -1);
  // Then nothing happens and no view is told
  EXPECT_EQ(RowsOf(*holder.Model), filled);
  EXPECT_EQ(holder.Model->GetUpdateCount(), updates);

  // Given a sort by name descending, then a refill in the original order
  holder.Model->Sort(ZULPLMColumnName, 1);
  holder.Model->RemoveAllNodes();
  scope.Fill(*holder.Model);
  // When it is asked to sort again, whatever column it is handed
  holder.Model->Sort(ZULPLMColumnLock, -1);
  // Then it sorts by name descending
  EXPECT_EQ(RowsOf(*holder.Model), "delta|Charlie|   mike|Bravo|   zulu|   able|alpha|   orphan");
  EXPECT_EQ(holder.Model->GetUpdateCount(), updates + 2);
  holder.Tester->Check("sort again");
}

TEST(ListSort, shouldLeaveTheSortContextForCallersToRead) {
  struct {
    const char *Desc;
    int Mode;
    const char *Column;
    const char *ColumnName;
  } Cases[] = {
      {"modification compares comments", 2, "Modification", "Comment"},
      {"no column compares severities", 2, "", "Severity"},
      {"other columns compare themselves", 2, "Lock", "Lock"},
      {"tiles too", 1, "Modification", "Comment"},
  };
  for (const auto &c : Cases) {
    // Given a model that sorted last, and one that is handed to the sort
    ZULFakeScope scope;
    ModelHolder earlier(nullptr), model(nullptr);
    ZULIPLMListFrameObjectServices::_Model = earlier.Model;
    // When a sort runs
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(c.Mode, ZULListValZULBaseUnknown_var(),
                                             ZULString(c.Column), 0, scope.List, &scope.Table,
                                             sorted, model.Model);
    // Then the context says what it compared; only a row sort takes the model
    EXPECT_EQ(ZULIPLMListFrameObjectServices::_ColumnName.Str(), c.ColumnName) << c.Desc;
    EXPECT_EQ(ZULIPLMListFrameObjectServices::_Mode, c.Mode) << c.Desc;
    EXPECT_EQ(ZULIPLMListFrameObjectServices::_Model, c.Mode == 2 ? model.Model : earlier.Model)
        << c.Desc;
    EXPECT_EQ(sorted.Size(), 0) << c.Desc;
    ZULIPLMListFrameObjectServices::_Model = nullptr;
  }
}

TEST(ListSort, shouldTakeNothingFromTheItemsItSorts) {
  // Given a model's rows and its objects' references
  RowScope scope;
  ModelHolder holder(&scope.Scope.Table);
  scope.Fill(*holder.Model);
  ZULListValZULBaseUnknown_var rows;
  holder.Model->GetItems(ZULBaseUnknown_var(), 0, 8, rows);
  std::vector<unsigned long> before;
  for (const ZULBaseUnknown_var &row : rows.Items())
    before.push_back(row->GetRefCount());
  // When the rows are sorted into a list that is then dropped
  {
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(2, rows, ZULPLMColumnLock, 0,
                                             ZULListPtrZULIPLMListFrameObject(), nullptr, sorted,
                                             holder.Model);
    EXPECT_EQ(sorted.Size(), 8);
  }
  // Then every row and every object is back to its count
  for (size_t k = 0; k < before.size(); ++k)
    EXPECT_EQ(rows.Items()[k]->GetRefCount(), before[k]) << "row " << k + 1;
  EXPECT_TRUE(scope.Scope.ReferencesBalanced());
}

// --- Tiles of the immersive view ------------------------------------------

// Tiles over a scope of references (type 0) and instances (type 1):
//   Bravo: children zulu, able;  alpha: children able, Charlie;  Charlie.
//   orphan, an instance nobody lists; rep, a representation nobody lists.
class TileScope {
public:
  TileScope() {
    Bravo = Scope.Add("Bravo", ZULPLMProductReference);
    alpha = Scope.Add("alpha", ZULPLMProductReference);
    Charlie = Scope.Add("Charlie", ZULPLMProductReference);
    zulu = Scope.Add("zulu", ZULPLMProductInstance);
    able = Scope.Add("able", ZULPLMProductInstance);
    orphan = Scope.Add("orphan", ZULPLMProductInstance);
    rep = Scope.Add("rep", ZULPLMRepresentationReference);
    Bravo->Children.Append(zulu);
    Bravo->Children.Append(able);
    alpha->Children.Append(able);
    alpha->Children.Append(Charlie);
    // Input order mixes children, parents and tiles that cannot be placed.
    for (ZULFakeScopeObject *o : {zulu, Bravo, orphan, Charlie, able, alpha, rep}) {
      auto *tile = new ZULPLMUIListObject(o);
      if (o->GetType() != ZULPLMProductReference)
        tile->SetTab();
      Tiles.Append(ZULBaseUnknown_var::Adopt(tile));
    }
  }

  ZULPLMUIListObject *Tile(int position) const {
    return static_cast<ZULPLMUIListObject *>(Tiles[position].get());
  }

  static std::string NamesOf(const ZULListValZULBaseUnknown_var &tiles) {
    std::string out;
    for (const ZULBaseUnknown_var &item : tiles.Items()) {
      ZULUnicodeString name;
      static_cast<ZULPLMUIListObject *>(item.get())->GetLabel(ZULPLMColumnName, name);
      out += (out.empty() ? "" : "|") + name.Str();
    }
    return out;
  }

  ZULFakeScope Scope;
  ZULFakeScopeObject *Bravo, *alpha, *Charlie, *zulu, *able, *orphan, *rep;
  ZULListValZULBaseUnknown_var Tiles;
};

TEST(TileSort, shouldPlaceReferencesAsTopLevelTilesAndInstancesUnderTheirParents) {
  struct {
    const char *Desc;
    const char *Column;
    int Order;
    const char *Expected;
  } Cases[] = {
      {"name ascending; a listed reference stays top-level", "Name", 0,
       "alpha|   able|Bravo|   zulu|   able|Charlie|   orphan|   rep"},
      {"name descending", "Name", 1,
       "Charlie|Bravo|   zulu|   able|alpha|   able|   rep|   orphan"},
      {"lock ascending from the tiles' lock icons", "Lock", 0,
       "alpha|   able|Charlie|Bravo|   zulu|   able|   orphan|   rep"},
      {"lock descending", "Lock", 1,
       "Bravo|   zulu|   able|Charlie|alpha|   able|   orphan|   rep"},
      {"version ascending from the tiles' version icons; equal labels keep input order", "Version",
       0, "Bravo|   zulu|   able|Charlie|alpha|   able|   orphan|   rep"},
      {"minor version descending", "MinorVersion", 1,
       "Bravo|   zulu|   able|Charlie|alpha|   able|   orphan|   rep"},
  };
  for (const auto &c : Cases) {
    // Given tiles with lock and version icons of their own
    TileScope scope;
    scope.Tile(2)->SetLockInfo(ZULUnicodeString("b"), ZULPLMIconNoLock);     // Bravo
    scope.Tile(6)->SetLockInfo(ZULUnicodeString("a"), ZULPLMIconLockedByMe); // alpha
    scope.Tile(2)->SetVersionIcon(ZULString(Evolution));
    scope.Tile(6)->SetMinorVersionIcon(ZULString(Evolution));
    // When they are sorted
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(1, scope.Tiles, ZULString(c.Column), c.Order,
                                             scope.Scope.List, &scope.Scope.Table, sorted, nullptr);
    // Then references lead, each followed by the instances it lists; the
    // instance and the representation nobody lists follow in label order
    EXPECT_EQ(TileScope::NamesOf(sorted), c.Expected) << c.Desc;
  }
}

TEST(TileSort, shouldPlaceUnderTheParentTheChildTileThatSortsFirst) {
  struct {
    const char *Desc;
    const char *Numbers[3]; // numbers of the parent and of two tiles of one child
    int Order;
    const char *Expected; // number of the child tile placed
  } Cases[] = {
      {"ascending takes the smaller label", {"0", "7", "3"}, 0, "3"},
      {"descending takes the greater label", {"0", "3", "7"}, 1, "7"},
      {"equal labels take the earlier tile", {"0", "5", "5"}, 1, "first"},
  };
  for (const auto &c : Cases) {
    // Given a parent and two tiles showing the same child object
    ZULFakeScope scope;
    ZULFakeScopeObject *parent = scope.Add("parent", ZULPLMProductReference);
    ZULFakeScopeObject *child = scope.Add("child", ZULPLMProductInstance);
    parent->Children.Append(child);
    ZULListValZULBaseUnknown_var tiles;
    ZULFakeScopeObject *shown[] = {parent, child, child};
    for (int k = 0; k < 3; ++k) {
      auto *tile = new ZULPLMUIListObject(shown[k]);
      tile->SetNumber(ZULUnicodeString(c.Numbers[k]));
      tile->SetCollaborativeSpace(ZULUnicodeString(k == 1 ? "first" : "second"));
      tiles.Append(ZULBaseUnknown_var::Adopt(tile));
    }
    // When they are sorted by severity (the tiles' numbers)
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(1, tiles, ZULPLMColumnSeverity, c.Order, scope.List,
                                             &scope.Table, sorted, nullptr);
    // Then the child is placed once, as the tile a full sort puts first,
    // and the other tile of the child follows
    ASSERT_EQ(sorted.Size(), 3) << c.Desc;
    ZULUnicodeString number, space;
    auto *placed = static_cast<ZULPLMUIListObject *>(sorted.Items()[1].get());
    placed->GetLabel(ZULPLMColumnSeverity, number);
    placed->GetLabel(ZULPLMColumnCollabSpace, space);
    EXPECT_EQ(std::string(c.Expected) == "first" ? space.Str() : number.Str(), c.Expected)
        << c.Desc;
  }
}

TEST(TileSort, shouldKeepEveryTileInLabelOrderWhenNoneCanBePlaced) {
  struct {
    const char *Desc;
    bool Placeholder;
    int Order;
    const char *Expected;
  } Cases[] = {
      {"no table, ascending", false, 0, "   able|   orphan|   rep|   zulu|alpha|Bravo|Charlie"},
      {"no table, descending", false, 1, "Charlie|Bravo|alpha|   zulu|   rep|   orphan|   able"},
      {"the placeholder tile of an empty list", true, 0, "Nothing to save"},
  };
  for (const auto &c : Cases) {
    // Given tiles and no table to index them, or the placeholder alone
    TileScope scope;
    ZULListValZULBaseUnknown_var tiles;
    if (c.Placeholder)
      tiles.Append(ZULBaseUnknown_var::Adopt(new ZULPLMUIListObject(nullptr)));
    // When they are sorted
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(
        1, c.Placeholder ? tiles : scope.Tiles, ZULPLMColumnName, c.Order, scope.Scope.List,
        c.Placeholder ? &scope.Scope.Table : nullptr, sorted, nullptr);
    // Then every tile is still there
    EXPECT_EQ(TileScope::NamesOf(sorted), c.Expected) << c.Desc;
    EXPECT_EQ(sorted.Size(), c.Placeholder ? 1 : scope.Tiles.Size()) << c.Desc;
  }
}

// --- Position of an object in a list ---------------------------------------

// An interface object in front of a component, as a query hands it out.
class FrontObject : public ZULTIE<ZULIPLMNavOccurrence> {
public:
  using ZULTIE::ZULTIE;
  long GetParent(ZULIPLMNavOccurrence *&parent) override {
    parent = nullptr;
    return E_FAIL;
  }
};

TEST(ObjectPosition, shouldFindTheFirstEntryWhoseComponentIsTheObjectsImplementation) {
  // Given a list: null, a, b, c, an entry sharing c's component
  ZULFakeScope scope;
  scope.AddNull();
  ZULFakeScopeObject *a = scope.Add("a");
  ZULFakeScopeObject *b = scope.Add("b");
  ZULFakeScopeObject *c = scope.Add("c");
  ZULFakeScopeObject *twin = scope.Add("twin");
  twin->Component = c->GetComponent();
  ZULFakeComponent stranger;
  auto *front = new FrontObject(c->GetComponent());

  struct {
    const char *Desc;
    ZULBaseUnknown *Object;
    int Expected;
  } Cases[] = {
      {"null object", nullptr, 0},
      {"component of the second entry", a->GetComponent(), 2},
      {"component of the third entry", b->GetComponent(), 3},
      {"component of the fourth entry and of a later one", c->GetComponent(), 4},
      {"interface in front of the fourth entry's component", front, 4},
      {"component of no entry", &stranger, 0},
  };
  // When each is looked up in the list
  // Then the first entry showing its implementation answers
  for (const auto &k : Cases)
    EXPECT_EQ(ZULIPLMListFrameObjectServices::RetrieveIndexObjectInListe(k.Object, scope.List),
              k.Expected)
        << k.Desc;
  front->Release();
}

// --- Status from the root ----------------------------------------------------

// What the save-scope objects of one level of an occurrence path say.
struct PathLevel {
  bool InstanceNew = false;
  bool InstanceModified = false;
  bool InstanceExcluded = false;
  bool ReferenceModified = false;          // modification aspect 0
  bool ReferenceVersioned = false;         // modification aspect 10
  bool ReferenceExcluded = false;          // exclusion (0, 0)
  bool ReferenceExcludedAsVersion = false; // exclusion (0, 1)
  bool NoInstance = false;
  bool NoReference = false;
  bool NoReferenceInstance = false; // the occurrence supplies no reference or instance
  bool ParentFails = false;         // GetParent of this level fails (with a parent)
};

// An occurrence path root -> level 1 -> level 2 ..., each level with a
// reference and an instance object in a scope.
class OccurrencePath {
public:
  explicit OccurrencePath(const std::vector<PathLevel> &levels) {
    Root = new ZULFakeOccurrence();
    ZULFakeOccurrence *below = Root;
    for (const PathLevel &answers : levels) {
      auto *level = new ZULFakeOccurrence();
      below->Parent = level;
      Levels.push_back(level);
      ZULFakeScopeObject *reference = Scope.Add("reference", ZULPLMProductReference);
      ZULFakeScopeObject *instance = Scope.Add("instance", ZULPLMProductInstance);
      instance->New = answers.InstanceNew;
      instance->ModificationStatus = answers.InstanceModified;
      instance->ExclusionStatus = answers.InstanceExcluded;
      reference->ModificationFn = [answers](int aspect) {
        return aspect == 0    ? answers.ReferenceModified
               : aspect == 10 ? answers.ReferenceVersioned
                              : 0;
      };
      reference->ExclusionFn = [answers](int, unsigned char b) {
        return b == 0 ? answers.ReferenceExcluded : answers.ReferenceExcludedAsVersion;
      };
      level->Reference = answers.NoReference ? nullptr : reference->GetComponent();
      level->Instance = answers.NoInstance ? nullptr : instance->GetComponent();
      level->SuppliesReferenceInstance = !answers.NoReferenceInstance;
      if (answers.ParentFails)
        level->ParentResult = E_FAIL;
      below = level;
    }
  }
  ~OccurrencePath() {
    Root->Release();
    for (ZULFakeOccurrence *level : Levels)
      level->Release();
  }
  OccurrencePath(const OccurrencePath &) = delete;
  OccurrencePath &operator=(const OccurrencePath &) = delete;

  bool ReferencesBalanced() const {
    if (Root->GetRefCount() != 1)
      return false;
    for (ZULFakeOccurrence *level : Levels)
      if (level->GetRefCount() != 1)
        return false;
    for (ZULFakeScopeObject *o : Scope.Objects)
      if (o->GetComponent()->GetRefCount() != 1)
        return false;
    return Scope.ReferencesBalanced();
  }

  ZULFakeScope Scope;
  ZULFakeOccurrence *Root;
  std::vector<ZULFakeOccurrence *> Levels;
};

TEST(StatusFromRoot, shouldDeriveTheStatusFromTheLevelsAboveTheRoot) {
  const PathLevel plain;
  const PathLevel newInstance{.InstanceNew = true};
  const PathLevel modifiedInstance{.InstanceModified = true};
  const PathLevel excludedModifiedInstance{.InstanceModified = true, .InstanceExcluded = true};
  const PathLevel modifiedReference{.ReferenceModified = true};
  struct {
    const char *Desc;
    int Aspect;
    std::vector<PathLevel> Levels;
    int Expected;
  } Cases[] = {
      {"root without parent", 0, {}, 0},
      {"nothing changed on the path", 0, {plain, plain}, 0},
      {"new instance in scope", 0, {newInstance}, 1},
      {"new instance excluded", 0, {{.InstanceNew = true, .InstanceExcluded = true}}, 3},
      {"modified instance in scope", 0, {modifiedInstance}, 2},
      {"modified instance excluded", 0, {excludedModifiedInstance}, 4},
      {"modified reference excluded",
       0,
       {{.ReferenceModified = true, .ReferenceExcluded = true}},
       4},
      {"modified reference in scope", 0, {modifiedReference}, 2},
      {"modified reference in scope, aspect 1: not a change", 1, {modifiedReference}, 0},
      {"aspect 5: new version of the reference", 5, {{.ReferenceVersioned = true}}, 2},
      {"aspect 5: reference excluded as a version", 5, {{.ReferenceExcludedAsVersion = true}}, 4},
      {"aspect 5: level without reference",
       5,
       {{.ReferenceVersioned = true, .NoReference = true}},
       0},
      {"aspect 5: excluded instance, then a new version of the reference",
       5,
       {{.InstanceModified = true, .InstanceExcluded = true, .ReferenceVersioned = true}},
       2},
      {"excluded instance then a reference modified in scope",
       0,
       {{.InstanceModified = true, .InstanceExcluded = true, .ReferenceModified = true}},
       2},
      {"excluded level, then one in scope higher up",
       0,
       {excludedModifiedInstance, modifiedInstance},
       2},
      {"in scope below keeps 2 over an excluded level above",
       0,
       {modifiedInstance, excludedModifiedInstance},
       2},
      {"new instance above a modified one", 0, {modifiedInstance, newInstance}, 1},
      {"new instance stops the walk", 0, {newInstance, excludedModifiedInstance}, 1},
      {"level without instance", 0, {{.InstanceNew = true, .NoInstance = true}}, 0},
      {"occurrence without reference and instance, then a change",
       0,
       {{.InstanceNew = true, .NoReferenceInstance = true}, modifiedInstance},
       2},
      {"failing parent keeps what was found",
       0,
       {{.InstanceModified = true, .ParentFails = true}, newInstance},
       2},
  };
  for (const auto &c : Cases) {
    // Given an occurrence path
    OccurrencePath path(c.Levels);
    int status = -7;
    // When the status is asked from its root
    long result = ZULIPLMListFrameObjectServices::GetStatusFromRoot(
        path.Root, path.Scope.List, &path.Scope.Table, c.Aspect, status);
    // Then it is found, and every reference taken is given back
    EXPECT_EQ(result, S_OK) << c.Desc;
    EXPECT_EQ(status, c.Expected) << c.Desc;
    EXPECT_TRUE(path.ReferencesBalanced()) << c.Desc;
  }
}

TEST(StatusFromRoot, shouldNotLookAboveTheFirstNewInstance) {
  // Given a new instance in scope above the root, and more levels above it
  OccurrencePath path({{.InstanceNew = true}, {.InstanceModified = true}, {}});
  int status = 0;
  // When the status is asked
  ZULIPLMListFrameObjectServices::GetStatusFromRoot(path.Root, path.Scope.List, &path.Scope.Table,
                                                    0, status);
  // Then it is 1 and the new instance's parent was never asked for
  EXPECT_EQ(status, 1);
  EXPECT_EQ(path.Levels[0]->GetParentCalls, 0);
  EXPECT_EQ(path.Levels[1]->GetParentCalls, 0);
}

TEST(StatusFromRoot, shouldEndTheWalkWhenTheParentsLoop) {
  struct {
    const char *Desc;
    int LoopTo; // level whose parent closes the loop: -1 the root
  } Cases[] = {
      {"back to the root", -1},
      {"back to the first level", 0},
      {"a level that is its own parent", 1},
  };
  for (const auto &c : Cases) {
    // Given a path root -> excluded modified instance -> plain level whose
    // parent is an occurrence already on the path
    OccurrencePath path({{.InstanceModified = true, .InstanceExcluded = true}, {}});
    path.Levels[1]->Parent = c.LoopTo < 0 ? path.Root : path.Levels[static_cast<size_t>(c.LoopTo)];
    int status = 0;
    // When the status is asked
    long result = ZULIPLMListFrameObjectServices::GetStatusFromRoot(path.Root, path.Scope.List,
                                                                    &path.Scope.Table, 0, status);
    // Then the walk ends with what the levels said, each asked once
    EXPECT_EQ(result, S_OK) << c.Desc;
    EXPECT_EQ(status, 4) << c.Desc;
    EXPECT_EQ(path.Levels[1]->GetParentCalls, 1) << c.Desc;
    EXPECT_TRUE(path.ReferencesBalanced()) << c.Desc;
  }
}

TEST(StatusFromRoot, shouldRefuseARootThatIsNoOccurrence) {
  struct {
    const char *Desc;
    bool Null;
  } Cases[] = {{"plain component", false}, {"null root", true}};
  for (const auto &c : Cases) {
    // Given something that is not an occurrence
    ZULFakeScope scope;
    ZULFakeComponent component;
    int status = 3;
    // When the status is asked from it
    long result = ZULIPLMListFrameObjectServices::GetStatusFromRoot(
        c.Null ? nullptr : &component, scope.List, &scope.Table, 0, status);
    // Then the call fails with status 0
    EXPECT_EQ(result, E_FAIL) << c.Desc;
    EXPECT_EQ(status, 0) << c.Desc;
    EXPECT_EQ(component.GetRefCount(), 1u) << c.Desc;
  }
}

} // namespace

// --- The comparison functions ----------------------------------------------

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(SortComparison, shouldCompareTheLabelsThatTheSortContextNames) {
  // Given rows of a model and tiles, one tile also reached through its
  // immersive interface
  RowScope rows;
  ModelHolder holder(&rows.Scope.Table);
  rows.Fill(*holder.Model);
  ZULListValZULBaseUnknown_var nodes;
  holder.Model->GetItems(ZULBaseUnknown_var(), 0, 8, nodes);
  ZULBaseUnknown_var Bravo = nodes[2], alpha = nodes[3], delta = nodes[7];
  TileScope tiles;
  ZULBaseUnknown_var tileBravo = tiles.Tiles[2], tileAlpha = tiles.Tiles[6];
  void *out = nullptr;
  ASSERT_EQ(tileAlpha->QueryInterface(ZULIHUXBaseUI::IID(), &out), S_OK);
  ZULBaseUnknown_var tileAlphaUI = ZULBaseUnknown_var::Adopt(static_cast<ZULBaseUnknown *>(out));
  ZULBaseUnknown_var none;

  struct {
    const char *Desc;
    int Mode;
    bool WithModel;
    const ZULString &Column;
    ZULBaseUnknown_var *A, *B;
    int Expected; // sign of the ascending comparison
  } Cases[] = {
      {"no first item", 2, true, ZULPLMColumnName, nullptr, &alpha, 0},
      {"null second item", 2, true, ZULPLMColumnName, &Bravo, &none, 0},
      {"tiles by name: collating order", 1, false, ZULPLMColumnName, &tileBravo, &tileAlpha, 1},
      {"a tile behind its interface", 1, false, ZULPLMColumnName, &tileAlphaUI, &tileBravo, -1},
      {"a tile equal to itself", 1, false, ZULPLMColumnName, &tileAlpha, &tileAlphaUI, 0},
      {"tiles: no label on both", 1, false, ZULPLMColumnModification, &tileBravo, &tileAlpha, 0},
      {"a row is no tile: empty label first", 1, false, ZULPLMColumnName, &Bravo, &tileAlpha, -1},
      {"rows by the model's name labels", 2, true, ZULPLMColumnName, &Bravo, &alpha, 1},
      {"rows by the model's lock labels", 2, true, ZULPLMColumnLock, &Bravo, &alpha, -1},
      {"rows by comment, empty first", 2, true, ZULPLMColumnComment, &delta, &alpha, -1},
      {"rows without a model: both empty", 2, false, ZULPLMColumnName, &Bravo, &alpha, 0},
      {"another mode: both empty", 0, true, ZULPLMColumnName, &Bravo, &alpha, 0},
  };
  for (const auto &c : Cases) {
    // When the context is set as a sort sets it
    ZULIPLMListFrameObjectServices::_Mode = c.Mode;
    ZULIPLMListFrameObjectServices::_Model = c.WithModel ? holder.Model : nullptr;
    ZULIPLMListFrameObjectServices::_ColumnName = c.Column;
    // Then the ascending comparison orders the labels, the descending one
    // the other way round
    EXPECT_EQ(Sign(ZULIPLMListFrameObjectServices::CompareAscending(c.A, c.B)), c.Expected)
        << c.Desc;
    EXPECT_EQ(Sign(ZULIPLMListFrameObjectServices::CompareDescending(c.A, c.B)), -c.Expected)
        << c.Desc;
  }
  ZULIPLMListFrameObjectServices::_Model = nullptr;
  ZULIPLMListFrameObjectServices::_Mode = 0;
}

TEST(SortComparison, shouldOrderTopLevelTilesAsThePlatformQuickSortWithTheComparisonDoes) {
  // Given top-level tiles whose names mix letter case, digits, punctuation,
  // long common prefixes and text beyond ASCII
  const char *const Names[] = {"Bravo",
                               "alpha",
                               "Alpha",
                               "\xC3\xA9tape",
                               "zeta",
                               "10",
                               "9",
                               "_under",
                               "",
                               "b",
                               "bravo2",
                               "Bracket[long]",
                               "bracket(long)x",
                               "ABCDEFGHIJKLMNOPQ",
                               "abcdefghijklmnopqr"};
  ZULFakeScope scope;
  ZULListValZULBaseUnknown_var tiles;
  for (const char *name : Names)
    tiles.Append(
        ZULBaseUnknown_var::Adopt(new ZULPLMUIListObject(scope.Add(name, ZULPLMProductReference))));
  for (int order : {0, 1}) {
    // When the tiles are sorted by name, and sorted again by the platform's
    // QuickSort with the comparison of the same order
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(1, tiles, ZULPLMColumnName, order, scope.List,
                                             &scope.Table, sorted, nullptr);
    ZULListValZULBaseUnknown_var quick = tiles;
    quick.QuickSort(order == 0 ? &ZULIPLMListFrameObjectServices::CompareAscending
                               : &ZULIPLMListFrameObjectServices::CompareDescending);
    // Then both give the same order
    EXPECT_EQ(TileScope::NamesOf(sorted), TileScope::NamesOf(quick)) << "order " << order;
  }
}
