/*
 * Stands in for a save command's frame in tests. Each hook defined here first logs its name in
 * Calls, then answers from fields the test has set, so a test sets the answers, drives the base
 * class, and compares Calls and Rows. AddRow can also feed the real widget, through tiles or
 * through the model.
 */
#include "ZULTestListFrm.h"

#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"

#include <algorithm>

ZULTestListFrm::ZULTestListFrm(ZULDialog *parent, ZULListPtrZULIPLMListFrameObject *objects,
                               ZULPLMIDHashTable *table, int level, const char *name)
    : ZULPLMListFrm(parent, ZULString(name), objects, table, level) {}

// Counts exact matches only, so hooks logged with an argument must be asked for in full, such as
// "GetPreferenceKey(1)".
int ZULTestListFrm::CountCalls(const std::string &hook) const {
  return static_cast<int>(std::count(Calls.begin(), Calls.end(), hook));
}

void ZULTestListFrm::GetPreferenceKey(int which, ZULString &repository, ZULString &key) {
  Calls.push_back("GetPreferenceKey(" + std::to_string(which) + ")");
  // For any other selector both strings stay as the caller passed them.
  if (which >= 0 && which <= 2) {
    repository = ZULString(Repository[which]);
    key = ZULString(Key[which]);
  }
}

void ZULTestListFrm::DefineColumns(const char *, const char *, ZULRawCollint &visible,
                                   ZULRawCollint &extra, ZULUnicodeString *titles) {
  Calls.push_back("DefineColumns");
  for (size_t p = 0; p < Visible.size(); ++p) {
    visible.Append(Visible[p]);
    // Titles are written for the first 11 positions only, while further visible columns are still
    // appended without one.
    if (p < 11)
      titles[p] = p < Titles.size() ? ZULUnicodeString(Titles[p])
                                    : ZULUnicodeString(ZULPLMColumnId(Visible[p]).Str());
  }
  for (int x : Extra)
    extra.Append(x);
}

void ZULTestListFrm::GetFilterMasks(int &filterA, int &filterB) {
  Calls.push_back("GetFilterMasks");
  filterA = FilterA;
  filterB = FilterB;
}

long ZULTestListFrm::CustomizeInitialize() {
  Calls.push_back("CustomizeInitialize");
  return InitializeResult;
}

void ZULTestListFrm::AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object,
                            const int &state, ZULListValZULBaseUnknown_var &tiles,
                            const unsigned char &child) {
  Calls.push_back("AddRow");
  // Recorded before the widget is considered, so Rows is complete even when AddRowsToWidget is
  // false.
  Rows.push_back({label.Str(), object, state, child != 0});
  if (!AddRowsToWidget)
    return;
  // Tiles win when both widgets exist; with neither, the row is only recorded.
  if (_TreeViewFrame) {
    auto *tile = new ZULPLMUIListObject(object);
    tile->SetNumber(label);
    if (child)
      tile->SetTab();
    tiles.Append(ZULBaseUnknown_var(tile));
    // Gives back the reference from new; the handle in tiles keeps its own.
    tile->Release();
  } else if (_ViewModel) {
    _ViewModel->AddObjectToSave(object, label, ZULPLMIconUnchanged, ZULString(), ZULUnicodeString(),
                                ZULPLMIconNoLock, ZULString(), ZULString(), ZULUnicodeString(),
                                ZULUnicodeString(), child);
  }
}

// Unlike the other hooks, this one still runs the base class's work after logging.
void ZULTestListFrm::MarkChildrenAggregatedRepsAnd3DParts() {
  Calls.push_back("MarkChildrenAggregatedRepsAnd3DParts");
  ZULPLMListFrm::MarkChildrenAggregatedRepsAnd3DParts();
}

// Leaves the five counters as the caller set them.
void ZULTestListFrm::ComputeStatistics(int &, int &, int &, int &, int &) {
  Calls.push_back("ComputeStatistics");
}

void ZULTestListFrm::DisplayStatistics(int rows, int counted, int, int, int, int, int) {
  Calls.push_back("DisplayStatistics");
  LastStatisticsRows = rows;
  LastStatisticsCounted = counted;
}

void ZULTestListFrm::BuildList(int width, int height) {
  ZULDialog *frame = nullptr;
  CreateListFrame(this, frame, width, height, "TestFrame");
}
