#pragma once
// A tester attached to a list model for as long as it lives. It checks the
// model when attached, after every change the model publishes (cleared,
// filled, about to be sorted, sorted, views updated) and when it goes, so a
// test that fills, sorts, refills or clears gets every state checked
// without asking:
//  - GetItems for [0, GetItemCount) returns that many items, and items
//    outside that range are null;
//  - the placeholder row shows alone, only before the first row, and never
//    comes back; otherwise every item is a row node;
//  - every column answers through the model's ZULIListViewModel as through
//    the model, with the severity column's style apart;
//  - every row is found again through the row index (by its item, its
//    component, its object and its object index) and no lookup gives the
//    row of another object;
//  - a sort shows exactly the rows it was given, each once, and a child row
//    that stood under a parent listing it still does.
// Linear in the rows (plus the parents' children). Failures are reported
// through GoogleTest, naming the tester, the change and the row.

#include "ZULBaseUnknown_var.h"
#include "ZULEventSubscriber.h"

#include <string>
#include <vector>

class ZULPLMListFrameViewModel;

class ZULModelTester : public ZULEventSubscriber {
public:
  /// Attaches to `model` (holding one reference on it) and checks it.
  ZULModelTester(ZULPLMListFrameViewModel &model, std::string name);
  /// Checks the model a last time and lets it go.
  ~ZULModelTester() override;
  ZULModelTester(const ZULModelTester &) = delete;
  ZULModelTester &operator=(const ZULModelTester &) = delete;

  /// Checks now, `when` naming the moment in failures.
  void Check(const std::string &when);
  /// How many checks ran.
  int Checks() const { return _Checks; }

  void OnRowsChanged(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback);
  void OnAboutToBeSorted(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback);
  void OnSorted(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback);
  void OnUpdate(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback);

private:
  struct Snapshot {
    std::vector<const void *> Rows;         // items, sorted by address
    std::vector<const void *> UnderAParent; // child rows under a listing parent
  };
  Snapshot Take(const std::string &when);

  ZULPLMListFrameViewModel &_Model;
  std::string _Name;
  int _Checks = 0;
  int _Changes = 0;
  bool _LeftPlaceholder = false;
  bool _Sorting = false;
  Snapshot _BeforeSort;
};
