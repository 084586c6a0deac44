#pragma once
// One check of the invariants every filled list model keeps, for any test
// to run after filling or sorting a model:
//  - GetItems for [0, GetItemCount) returns exactly that many items;
//  - every column identifier and both pseudo-columns answer a label, an
//    icon and a style for every item, the style being 512 for "Severity"
//    and 256 for any other column;
//  - every child row lies under a top-level row whose object lists the
//    child among its children;
//  - every row is found again, as the same node, from its object;
//  - the model's ZULIListViewModel answers the same counts, items and
//    labels as the model itself.
// Linear in the number of rows (plus the parents' children), so it runs on
// big models too. Failures are reported through GoogleTest, each naming
// `context` and the row.

class ZULPLMListFrameViewModel;

void ZULCheckModel(ZULPLMListFrameViewModel &model, const char *context);
